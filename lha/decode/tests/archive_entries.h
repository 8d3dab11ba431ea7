// Just enough of the LHA headers to find each entry's packed data in a test
// archive: method, sizes, CRC and where the data starts. The real header
// reader lives elsewhere; this one trusts its input and serves tests only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lha/decode/decoder.h"

namespace lha::testing {

struct TestEntry {
  std::string methodId;
  Method method;
  std::uint64_t originalSize;
  std::uint16_t crc;
  std::vector<std::uint8_t> packed;
};

// Entries of the archive at `path`, which must start with its first header.
std::vector<TestEntry> ReadTestEntries(const std::string& path);

}  // namespace lha::testing
