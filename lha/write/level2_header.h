// Level-2 headers for the entries the engine writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lha {

struct NewHeader {
  std::string_view methodId;  // "-lh5-", "-lh0-", "-lhd-", ...
  std::uint32_t packedSize = 0;
  std::uint32_t originalSize = 0;
  std::uint32_t modified = 0;  // Unix seconds, UTC
  std::uint16_t crc = 0;       // of the plain data
  std::uint16_t unixMode = 0;  // st_mode, file-type bits included
  // Stored path bytes: folders each followed by 0xFF (empty for none), and
  // the last component without separators.
  std::string directory;
  std::string name;
  std::optional<std::uint32_t> codePage;  // extended header 0x46
};

// Longest header we write: older readers keep a header in 4 KiB.
inline constexpr std::size_t kMaxWrittenHeaderSize = 4096;

// The whole header, header CRC included. Its size depends only on the
// method, names and code page, so a header rebuilt with the final sizes and
// CRC fits exactly where a provisional one was written. Returns nullopt
// when the names make it longer than kMaxWrittenHeaderSize.
std::optional<std::vector<std::uint8_t>> BuildLevel2Header(const NewHeader& header);

}  // namespace lha
