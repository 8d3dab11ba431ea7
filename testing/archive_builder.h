// Archives built byte by byte, for what the shared corpus lacks: every
// header level side by side, any method id, names in any encoding, sizes
// and CRCs that lie, extended headers of any type, links and folders. Each
// test states exactly which stored bytes it hands the engine, well-formed
// or hostile.
//
// The builder has its own CRC-16 rather than the engine's: a fixture made
// with the engine's code could hide a fault in it, and the kit may use only
// the engine's public headers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kobiki::testing {

struct FixtureEntry {
  int level = 1;                 // 0, 1, 2 or 3
  std::string method = "-lh0-";  // the five id bytes, any of them
  // Stored path bytes: folders with 0xFF after each (levels 1-3: extended
  // header 0x02; level 0: written before the name in the name field).
  std::string directory;
  // Levels 0/1: the name field (level 1: extended header 0x01 when the
  // base header cannot hold it); levels 2/3: extended header 0x01.
  std::string name;
  std::string data;  // the packed bytes as they follow the header

  std::optional<std::uint64_t> packedSize;    // what the header claims; default data.size()
  std::optional<std::uint64_t> originalSize;  // default data.size()
  std::optional<std::uint16_t> crc;           // default: CRC-16 of data
  std::optional<std::uint16_t> unixMode;      // extended header 0x50, or level 0's 'U' area
  std::uint8_t osId = 'U';                    // levels 1-3
  // The time field as stored: MS-DOS (levels 0/1) or Unix seconds (levels
  // 2/3). Default: 2025-01-01 00:00 in either form.
  std::optional<std::uint32_t> time;
  std::optional<std::uint8_t> attribute;  // default 0x10 for -lhd-, else 0x20
  bool headerCrc = true;                  // a first extended header 0x00 (levels 1-3)
  // More extended headers (type, data) after those above. Levels 2/3 add
  // 0x42 themselves when a size needs more than 32 bits.
  std::vector<std::pair<std::uint8_t, std::string>> extended;
};

// A stored file; `path` uses 0xFF between folders at levels 1-3, and is
// the whole name field at level 0.
FixtureEntry StoredFile(int level, std::string path, std::string contents);
// A folder entry (-lhd-, level 2) for `path` (stored bytes, 0xFF separators).
FixtureEntry FolderEntry(std::string path);
// A Unix symbolic link `name` -> `target` (level 2).
FixtureEntry SymlinkEntry(std::string name, std::string target);

// A file as the classic Macintosh archiver (OS id 'm') stores it: a
// MacBinary header, the data fork padded to 128 bytes, then the resource
// fork. `version` 129 (II) and 130 (III) carry the header CRC; 0 is the
// first MacBinary, without one.
struct MacBinaryFile {
  std::string name = "file";  // the Macintosh name, 1-63 bytes
  std::string data;
  std::string resource;
  std::uint8_t version = 129;
  bool padResource = true;
};
std::string MacBinary(const MacBinaryFile& file);

// One header exactly as stored, without the data after it.
std::string BuildHeader(const FixtureEntry& entry);
// The header and then the data.
std::string BuildEntry(const FixtureEntry& entry);
// Every entry, then the end marker unless told otherwise.
std::string BuildArchive(const std::vector<FixtureEntry>& entries, bool endMarker = true);

// Writes BuildArchive(entries) to `path` and gives the path back, for the
// tests that only need the archive on disk.
std::string WriteArchive(const std::string& path, const std::vector<FixtureEntry>& entries);

// CRC-16 (the one LHA uses) of `bytes`, continuing from `crc`.
std::uint16_t Crc16(const std::string& bytes, std::uint16_t crc = 0);
// CRC-16 of `count` copies of `byte`, without making them all at once.
std::uint16_t Crc16OfRepeated(std::uint8_t byte, std::uint64_t count);

// MS-DOS time word for a date and time (no time zone in it).
std::uint32_t DosTime(int year, int month, int day, int hour, int minute, int second);
// Unix seconds of a date and time in this machine's time zone.
std::int64_t LocalTime(int year, int month, int day, int hour, int minute, int second);

}  // namespace kobiki::testing
