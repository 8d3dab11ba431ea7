// MS-DOS timestamps, which levels 0 and 1 store in the writer's local time.
#pragma once

#include <cstdint>
#include <optional>

namespace lha {

// Unix seconds for a packed MS-DOS time/date word, read as this machine's
// local time (there is no zone in the archive). 0 means "no timestamp".
std::optional<std::int64_t> UnixTimeFromDos(std::uint32_t dosTime);

// Unix seconds for a Windows FILETIME (100 ns ticks since 1601); 0 means none.
std::optional<std::int64_t> UnixTimeFromFiletime(std::uint64_t filetime);

}  // namespace lha
