// The extended-header chain of levels 1, 2 and 3.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "lha/read/header_parser.h"

namespace lha {

// What the chain said. The caller decides precedence against the base
// header (a FILETIME beats a Unix time, which beats the base-header time).
struct ExtendedFields {
  std::optional<std::string> name;               // 0x01
  std::optional<std::string> directory;          // 0x02
  std::optional<std::string> utf16Name;          // 0x44, UTF-16LE bytes
  std::optional<std::string> utf16Directory;     // 0x45, UTF-16LE bytes
  std::optional<std::uint16_t> attribute;        // 0x40
  std::optional<std::int64_t> filetimeModified;  // 0x41
  std::optional<std::uint64_t> packedSize64;     // 0x42
  std::optional<std::uint64_t> originalSize64;   // 0x42
  std::optional<std::uint32_t> codePage;         // 0x46
  std::optional<std::uint16_t> unixMode;         // 0x50
  std::optional<std::int64_t> unixModified;      // 0x54
  std::optional<std::size_t> headerCrcOffset;    // where the 0x00 header keeps its CRC
};

struct ChainWalk {
  bool ok = false;
  bool truncated = false;
  std::size_t end = 0;  // header offset just past the last extended header
  std::string problem;
};

// Walks from header offset `start`, where the first extended header of
// `firstSize` bytes begins. `width` is the size-field width (2, or 4 in
// level 3). No header may reach past `limit`.
ChainWalk WalkExtendedHeaders(const HeaderBytes& bytes, std::size_t start, std::uint64_t firstSize,
                              int width, std::size_t limit, ExtendedFields& fields);

}  // namespace lha
