/*
 * Walks the chain of extended headers inside one entry header and copies the known types into
 * ExtendedFields. Each record is a type byte, its data, then the size of the next record. Records
 * too short for their type are ignored, and a repeated type keeps its last value.
 */
#include "lha/read/extended_headers.h"

#include "lha/format/byte_order.h"
#include "lha/format/dos_time.h"

namespace lha {
namespace {

void ApplyExtendedHeader(std::uint8_t type, const std::uint8_t* data, std::size_t length,
                         std::size_t dataOffset, ExtendedFields& fields) {
  auto text = [&] { return std::string(reinterpret_cast<const char*>(data), length); };
  switch (type) {
    case 0x00:
      // dataOffset counts from the header's first byte, so headerCrcOffset points at this record's
      // first data byte.
      if (length >= 2) fields.headerCrcOffset = dataOffset;
      break;
    case 0x01:
      fields.name = text();
      break;
    case 0x02:
      fields.directory = text();
      break;
    case 0x44:
      fields.utf16Name = text();
      break;
    case 0x45:
      fields.utf16Directory = text();
      break;
    case 0x40:
      if (length >= 2) fields.attribute = ReadU16(data);
      break;
    case 0x41:
      // Takes the second 64-bit value, at data + 8; the record must hold at least 24 bytes.
      if (length >= 24) fields.filetimeModified = UnixTimeFromFiletime(ReadU64(data + 8));
      break;
    case 0x42:
      if (length >= 16) {
        fields.packedSize64 = ReadU64(data);
        fields.originalSize64 = ReadU64(data + 8);
      }
      break;
    case 0x46:
      if (length >= 4) fields.codePage = ReadU32(data);
      break;
    case 0x50:
      if (length >= 2) fields.unixMode = ReadU16(data);
      break;
    case 0x54:
      if (length >= 4) fields.unixModified = ReadU32(data);
      break;
    default:
      break;  // unknown and informational types are skipped by size
  }
}

std::uint64_t ReadSize(const std::uint8_t* p, int width) {
  return width == 4 ? ReadU32(p) : ReadU16(p);
}

}  // namespace

ChainWalk WalkExtendedHeaders(const HeaderBytes& bytes, std::size_t start, std::uint64_t firstSize,
                              int width, std::size_t limit, ExtendedFields& fields) {
  ChainWalk walk;
  std::size_t pos = start;
  std::uint64_t size = firstSize;
  while (size != 0) {
    // A size covers the type byte, the data and the next size field, so it is at least 1 + width.
    // With width 2 and size 5, there are 2 data bytes and the next size sits at pos + 3.
    if (size < static_cast<std::uint64_t>(1 + width)) {
      walk.problem = "an extended header is too short";
      return walk;
    }
    // Written as pos > limit - size so that pos + size cannot overflow.
    if (size > limit || pos > limit - size) {
      walk.problem = "an extended header runs past the end of the header";
      return walk;
    }
    const std::size_t next = pos + static_cast<std::size_t>(size);
    // The view starts at the header's first byte, so it must reach next for the whole record to be
    // present.
    const auto view = bytes(next);
    if (view.size() < next) {
      walk.truncated = true;
      return walk;
    }
    const std::uint8_t* header = view.data() + pos;
    const std::size_t dataLength = static_cast<std::size_t>(size) - 1 - width;
    ApplyExtendedHeader(header[0], header + 1, dataLength, pos + 1, fields);
    size = ReadSize(header + size - width, width);
    pos = next;
  }
  walk.ok = true;
  walk.end = pos;
  return walk;
}

}  // namespace lha
