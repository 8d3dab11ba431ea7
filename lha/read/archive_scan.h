// Finding where the archive starts.
//
// Self-extracting archives are a program followed by an ordinary archive,
// and nothing points at the archive's start, so it is searched for: the
// first place where a whole header parses and checks out. Some stubs carry
// decoys (a bogus header, or a small complete archive of their own); the
// search knows the ones seen in real files.
#pragma once

#include <cstdint>
#include <optional>

#include "lha/read/archive_file.h"

namespace lha {

enum class ScanResult {
  kFound,         // offset holds the first header
  kEmpty,         // an empty archive: nothing, or only an end marker
  kDamagedStart,  // the file starts like a header that does not check out
  kNotArchive,
};

struct ArchiveStart {
  ScanResult result = ScanResult::kNotArchive;
  std::uint64_t offset = 0;
};

// How far into a file the search looks for the first header. Real stubs
// put archives as far as 66 KB in.
inline constexpr std::uint64_t kScanLimit = 1024 * 1024;

ArchiveStart FindArchiveStart(ArchiveFile& file);

// True when a whole valid header starts at `offset`.
bool IsValidHeaderAt(ArchiveFile& file, std::uint64_t offset);

}  // namespace lha
