/*
 * Walks a test archive header by header. For each entry it reads the method id, sizes and CRC at
 * offsets chosen by the header level byte, then copies the packed bytes into a TestEntry. Le reads
 * bounds-checked little-endian fields, and ChainLength sums the level-1 extended headers that lie
 * between the base header and the data. Each next header is taken to start right after the
 * previous entry's data.
 */
#include "lha/decode/tests/archive_entries.h"

#include <stdexcept>

#include "lha/decode/tests/test_support.h"

namespace lha::testing {
namespace {

std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int width) {
  if (at + static_cast<std::size_t>(width) > b.size()) throw std::runtime_error("short header");
  std::uint32_t v = 0;
  // Least significant byte first: bytes 34 12 with width 2 give 0x1234.
  for (int i = width - 1; i >= 0; --i) v = (v << 8) | b[at + static_cast<std::size_t>(i)];
  return v;
}

// Sum of the sizes in an extended-header chain whose first size is at `at`.
std::size_t ChainLength(const std::vector<std::uint8_t>& b, std::size_t at, int width) {
  std::size_t total = 0;
  std::size_t size = Le(b, at, width);
  std::size_t start = at + static_cast<std::size_t>(width);
  while (size != 0) {
    total += size;
    start += size;
    // Each header's last `width` bytes hold the next size: with width 2 and a first size of 5 at
    // offset 0, the header spans 2..6 and the next size is read at 5.
    size = Le(b, start - static_cast<std::size_t>(width), width);
  }
  return total;
}

}  // namespace

std::vector<TestEntry> ReadTestEntries(const std::string& path) {
  const std::vector<std::uint8_t> b = ReadFile(path);
  std::vector<TestEntry> entries;
  std::size_t pos = 0;
  // Stops at a zero header-size byte, or when fewer than 22 bytes remain.
  while (pos + 21 < b.size() && b[pos] != 0) {
    TestEntry e;
    e.methodId.assign(b.begin() + static_cast<std::ptrdiff_t>(pos + 2),
                      b.begin() + static_cast<std::ptrdiff_t>(pos + 7));
    e.method = MethodFromId(e.methodId);
    std::size_t packedSize = Le(b, pos + 7, 4);
    e.originalSize = Le(b, pos + 11, 4);
    const int level = b[pos + 20];
    std::size_t dataStart = 0;
    if (level == 0 || level == 1) {
      const std::size_t h = b[pos];
      const std::size_t nameLength = b[pos + 21];
      e.crc = static_cast<std::uint16_t>(Le(b, pos + 22 + nameLength, 2));
      dataStart = pos + h + 2;
      if (level == 1) {
        const std::size_t chain = ChainLength(b, pos + h, 2);
        // At level 1 the packed size also counts the extended headers.
        packedSize -= chain;
        dataStart += chain;
        if (b[pos + 24 + nameLength] == 0x20 && e.method == Method::kLh7) {
          e.method = Method::kLhark7;
        }
      }
    } else if (level == 2) {
      e.crc = static_cast<std::uint16_t>(Le(b, pos + 21, 2));
      dataStart = pos + Le(b, pos, 2);
    } else if (level == 3) {
      e.crc = static_cast<std::uint16_t>(Le(b, pos + 21, 2));
      dataStart = pos + Le(b, pos + 24, 4);
    } else {
      throw std::runtime_error("unknown header level in " + path);
    }
    if (dataStart + packedSize > b.size()) packedSize = b.size() - dataStart;  // truncated file
    e.packed.assign(b.begin() + static_cast<std::ptrdiff_t>(dataStart),
                    b.begin() + static_cast<std::ptrdiff_t>(dataStart + packedSize));
    entries.push_back(std::move(e));
    pos = dataStart + packedSize;
  }
  return entries;
}

}  // namespace lha::testing
