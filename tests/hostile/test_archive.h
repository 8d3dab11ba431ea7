// Archives built byte by byte for the hostile-input tests, so each test
// can state exactly which stored bytes it hands the engine: names with raw
// separators and Shift-JIS bytes, sizes that lie, links and folders.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kobiki::hostile {

struct TestEntry {
  int level = 2;                    // 0, 1 or 2
  std::string method = "-lh0-";
  std::string directory;            // stored bytes: 0xFF separators (levels 1, 2)
  std::string name;                 // stored bytes
  std::string data;                 // packed bytes as they follow the header
  std::optional<std::uint64_t> originalSize;  // default: data.size()
  std::optional<std::uint64_t> packedSize;    // what the header claims; default data.size()
  std::optional<std::uint16_t> crc;           // default: CRC-16 of data
  std::optional<std::uint16_t> unixMode;      // st_mode; level 0 gets a 'U' area
  std::uint8_t osId = 'U';
};

// A stored file; `path` uses 0xFF between folders at levels 1 and 2 and
// '\' at level 0, as the caller writes it.
TestEntry StoredFile(int level, std::string path, std::string contents);
// A folder entry (-lhd-) for `path` (stored bytes, 0xFF separators).
TestEntry Folder(std::string path);
// A Unix symbolic link `name` -> `target` at level 2.
TestEntry Symlink(std::string name, std::string target);

// One header, exactly as stored.
std::string HeaderBytes(const TestEntry& entry);
// Headers and data of every entry, then the end marker.
std::string ArchiveBytes(const std::vector<TestEntry>& entries);

// A -lh5-/-lh6-/-lh7-/-lhx- stream of `blocks` blocks, each 65,535 copies
// of 256 bytes from distance 1: about 16 MiB of blanks (the ring's first
// fill) per 7 bytes. `positionBits` is the method's PBIT (4 for -lh5-, 5
// for the others).
std::string RepeatingBlocks(int blocks, int positionBits);

// CRC-16 of `count` copies of `byte`.
std::uint16_t CrcOfRepeated(std::uint8_t byte, std::uint64_t count);

}  // namespace kobiki::hostile
