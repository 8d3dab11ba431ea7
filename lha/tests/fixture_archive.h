// Small archives built byte by byte from the format, for cases the corpus
// lacks (every header level side by side, broken checksums, hostile sizes,
// names in several encodings). Data is always stored (-lh0-) unless the
// test sets the method and sizes itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lha::testing {

struct FixtureEntry {
  int level = 1;
  std::string method = "-lh0-";
  std::string name;       // level 0/1: the name field; level 2/3: extended header 0x01
  std::string directory;  // extended header 0x02 (0xFF separators), levels 1-3
  std::string data;       // stored as is
  std::optional<std::uint64_t> packedSize;    // defaults to data.size()
  std::optional<std::uint64_t> originalSize;  // defaults to data.size()
  std::optional<std::uint16_t> crc;           // defaults to the CRC of data
  std::optional<std::uint16_t> unixMode;      // 0x50, or the level-0 'U' area
  std::uint8_t osId = 'U';
  std::uint32_t time = 0;         // MS-DOS (levels 0/1) or Unix (levels 2/3)
  bool headerCrc = true;          // an 0x00 extended header (levels 1-3)
  std::vector<std::pair<std::uint8_t, std::string>> extended;  // more extended headers
};

std::string BuildEntry(const FixtureEntry& entry);
std::string BuildArchive(const std::vector<FixtureEntry>& entries, bool endMarker = true);

// MS-DOS time word for a local date and time.
std::uint32_t DosTime(int year, int month, int day, int hour, int minute, int second);

}  // namespace lha::testing
