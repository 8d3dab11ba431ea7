/*
 * Parses one LHA header of level 0, 1, 2 or 3 into an Entry. ParseHeader fetches the first 21
 * bytes to read the level at offset 20, then hands off to one level parser. That parser asks the
 * HeaderBytes callback for more bytes each time it learns a new length, and checks that length
 * against what came back. Levels 1 to 3 walk the extended-header chain into ExtendedFields.
 * FinishExtended then checks the header CRC and lets those fields override the base header. On
 * failure the entry may already hold some fields, and only a successful parse sets entry.method
 * through MethodOf.
 */
#include "lha/read/header_parser.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "lha/format/byte_order.h"
#include "lha/format/crc16.h"
#include "lha/format/dos_time.h"
#include "lha/read/extended_headers.h"

namespace lha {
namespace {

// OS id that turns a level-1 -lh7- entry into the LHARK variant in MethodOf.
constexpr std::uint8_t kOsLhark = 0x20;
// OS id whose level-2 headers get the two-byte length allowance in ParseLevel2.
constexpr std::uint8_t kOsOs9For68k = 'K';

// The problem string stays empty: a truncated header has no phrase to report.
HeaderOutcome Truncated() { return {HeaderStatus::kTruncated, {}}; }
HeaderOutcome Invalid(std::string problem) { return {HeaderStatus::kInvalid, std::move(problem)}; }

// Sums bytes 2 through headerSize-1 and keeps the low 8 bits, which must equal byte 1. For
// example, bytes 0x80, 0x90, 0x10 sum to 0x120, so byte 1 must be 0x20.
bool ChecksumHolds(std::span<const std::uint8_t> h, std::size_t headerSize) {
  unsigned sum = 0;
  for (std::size_t i = 2; i < headerSize; ++i) sum += h[i];
  return (sum & 0xFF) == h[1];
}

// The CRC runs over the whole header, with the two stored CRC bytes counted as zeros, so the
// writer's value can be checked in place. It needs crcOffset + 2 <= length.
bool HeaderCrcHolds(std::span<const std::uint8_t> h, std::size_t length, std::size_t crcOffset) {
  const std::uint16_t stored = ReadU16(h.data() + crcOffset);
  const std::uint8_t zeros[2] = {0, 0};
  std::uint16_t crc = Crc16(0, h.data(), crcOffset);
  crc = Crc16(crc, zeros, 2);
  crc = Crc16(crc, h.data() + crcOffset + 2, length - crcOffset - 2);
  return crc == stored;
}

// Fields at the same offsets in every level.
void ReadCommonFields(std::span<const std::uint8_t> h, Entry& entry) {
  entry.level = h[20];
  // Bytes 2..6 hold the five-character id, dashes included, such as "-lh5-".
  entry.methodId.assign(reinterpret_cast<const char*>(h.data() + 2), 5);
  entry.packedSize = ReadU32(h.data() + 7);
  entry.originalSize = ReadU32(h.data() + 11);
  entry.msdosAttribute = h[19];
}

// Copies the bytes unchanged, NULs and 0xFF separators included, because decoding happens later.
std::string Bytes(std::span<const std::uint8_t> h, std::size_t offset, std::size_t length) {
  return std::string(reinterpret_cast<const char*>(h.data() + offset), length);
}

// The optional area after a level-0 CRC. Its first byte names the system
// that wrote it; a PMarc entry keeps a free-text comment there instead.
void ReadLevel0Area(std::span<const std::uint8_t> area, Entry& entry) {
  // An empty area leaves osId unset.
  if (area.empty() || entry.methodId.starts_with("-pm")) return;
  entry.osId = area[0];
  // Only a 'U' area of at least 12 bytes is read. Its Unix time replaces the DOS time that
  // ParseLevel0 set just before this call.
  if (area[0] == 'U' && area.size() >= 12) {
    entry.modified = ReadU32(area.data() + 2);
    entry.unixMode = ReadU16(area.data() + 6);
  }
  // 'K' and '9' areas hold OS-9 permissions, which are not Unix modes.
}

HeaderOutcome ParseLevel0(const HeaderBytes& bytes, Entry& entry) {
  // Byte 0 counts the bytes after the first two. For example, 0x1C gives a 30-byte header.
  // ParseHeader has already fetched 21 bytes, so bytes(1) is never empty here.
  const std::size_t headerSize = bytes(1)[0] + std::size_t{2};
  const auto h = bytes(headerSize);
  if (h.size() < headerSize) return Truncated();
  // 22 bytes reach through the name-length byte at offset 21.
  if (headerSize < 22) return Invalid("the header is too short");
  const std::size_t nameLength = h[21];
  if (headerSize < 22 + nameLength) return Invalid("the name runs past the header");
  // A header with exactly one byte after the name would hold half a CRC. With an 8-byte name, a
  // 30-byte header has no CRC, 31 is rejected, and 32 or more has one.
  if (headerSize == 23 + nameLength) return Invalid("the header ends inside its CRC");
  if (!ChecksumHolds(h, headerSize)) return Invalid("the header checksum does not match");
  ReadCommonFields(h, entry);
  entry.modified = UnixTimeFromDos(ReadU32(h.data() + 15));
  entry.rawName = Bytes(h, 22, nameLength);
  // Anything past the two CRC bytes is the optional OS area.
  if (headerSize >= 24 + nameLength) {
    entry.crc = ReadU16(h.data() + 22 + nameLength);
    ReadLevel0Area(h.subspan(24 + nameLength, headerSize - 24 - nameLength), entry);
  }
  // rawHeader keeps exactly headerSize bytes, even if the callback returned more.
  entry.rawHeader.assign(h.begin(), h.begin() + headerSize);
  entry.headerSize = static_cast<std::uint32_t>(headerSize);
  return {};
}

// Applies what the extended headers said, with their precedence over the
// base header, and checks the header CRC over the whole header.
HeaderOutcome FinishExtended(std::span<const std::uint8_t> h, std::size_t headerSize,
                             const ExtendedFields& fields, Entry& entry) {
  // The CRC is checked only when the chain held a header-CRC record, which set headerCrcOffset.
  if (fields.headerCrcOffset && !HeaderCrcHolds(h, headerSize, *fields.headerCrcOffset)) {
    return Invalid("the header CRC does not match");
  }
  if (fields.name) entry.rawName = *fields.name;
  if (fields.directory) entry.rawDirectory = *fields.directory;
  // The UTF-16 fields are copied unconditionally, so an absent one clears any earlier value.
  entry.utf16Name = fields.utf16Name;
  entry.utf16Directory = fields.utf16Directory;
  if (fields.attribute) entry.msdosAttribute = static_cast<std::uint8_t>(*fields.attribute);
  if (fields.unixModified) entry.modified = fields.unixModified;
  // This is checked after the Unix time, so when both are present the FILETIME value is kept.
  if (fields.filetimeModified) entry.modified = fields.filetimeModified;
  // The 64-bit sizes replace the 32-bit base fields whenever present.
  if (fields.packedSize64) entry.packedSize = *fields.packedSize64;
  if (fields.originalSize64) entry.originalSize = *fields.originalSize64;
  if (fields.codePage) entry.codePage = fields.codePage;
  if (fields.unixMode) entry.unixMode = fields.unixMode;
  entry.rawHeader.assign(h.begin(), h.begin() + headerSize);
  entry.headerSize = static_cast<std::uint32_t>(headerSize);
  return {};
}

HeaderOutcome ChainFailure(const ChainWalk& walk) {
  return walk.truncated ? Truncated() : Invalid(walk.problem);
}

HeaderOutcome ParseLevel1(const HeaderBytes& bytes, Entry& entry) {
  // The base part is sized like level 0: byte 0 plus the first two bytes.
  const std::size_t baseSize = bytes(1)[0] + std::size_t{2};
  auto h = bytes(baseSize);
  if (h.size() < baseSize) return Truncated();
  // 27 is the smallest base part: 22 fixed bytes, a 2-byte CRC, the OS id and the 2-byte size of
  // the first extended header.
  if (baseSize < 27) return Invalid("the header is too short");
  const std::size_t nameLength = h[21];
  if (baseSize < 27 + nameLength) return Invalid("the name runs past the header");
  if (!ChecksumHolds(h, baseSize)) return Invalid("the header checksum does not match");
  ReadCommonFields(h, entry);
  entry.modified = UnixTimeFromDos(ReadU32(h.data() + 15));
  entry.rawName = Bytes(h, 22, nameLength);
  entry.crc = ReadU16(h.data() + 22 + nameLength);
  entry.osId = h[24 + nameLength];
  // At level 1 the base "packed size" also covers the extended headers that follow.
  const std::uint64_t skipSize = entry.packedSize;
  // The skip size counts the extended headers too, so it bounds the chain.
  const std::uint64_t chainLimit = std::min<std::uint64_t>(baseSize + skipSize, kMaxReadHeaderSize);
  ExtendedFields fields;
  // The base part's last two bytes give the size of the first extended header, and each size field
  // in the chain is 2 bytes wide.
  const ChainWalk walk = WalkExtendedHeaders(bytes, baseSize, ReadU16(h.data() + baseSize - 2), 2,
                                             static_cast<std::size_t>(chainLimit), fields);
  if (!walk.ok) return ChainFailure(walk);
  // Takes the chain's bytes out of the skip size to leave just the data. For example, skip 100,
  // base 30 and chain end 60 give packed size 70.
  entry.packedSize = skipSize - (walk.end - baseSize);
  // Fetches through the chain's end so that the CRC and rawHeader cover the extended headers too.
  h = bytes(walk.end);
  return FinishExtended(h, walk.end, fields, entry);
}

HeaderOutcome ParseLevel2(const HeaderBytes& bytes, Entry& entry) {
  // Level 2 has 26 fixed bytes. Its total size is a 16-bit field at offset 0, so byte 0 alone can
  // be zero.
  auto h = bytes(26);
  if (h.size() < 26) return Truncated();
  std::size_t headerSize = ReadU16(h.data());
  if (headerSize < 26) return Invalid("the header is too short");
  const std::uint8_t osId = h[23];
  const std::uint16_t firstSize = ReadU16(h.data() + 24);
  // An OS-9/68K writer stores the length two bytes short. Trust the longer
  // length only when the chain really ends there.
  const std::size_t limit = osId == kOsOs9For68k ? headerSize + 2 : headerSize;
  ExtendedFields fields;
  const ChainWalk walk = WalkExtendedHeaders(bytes, 26, firstSize, 2, limit, fields);
  if (!walk.ok) return ChainFailure(walk);
  // If the chain ends inside the stated size, that size stands and any bytes after the chain count
  // as header padding.
  if (walk.end > headerSize) {
    // Past the stated size, only exactly two extra bytes, on an OS-9/68K header, are accepted.
    if (walk.end != headerSize + 2)
      return Invalid("an extended header runs past the end of the header");
    headerSize += 2;
  }
  h = bytes(headerSize);
  if (h.size() < headerSize) return Truncated();
  ReadCommonFields(h, entry);
  // Levels 2 and 3 store a plain Unix time at offset 15, not a DOS time.
  entry.modified = ReadU32(h.data() + 15);
  // At levels 2 and 3 the data CRC sits at offset 21, where levels 0 and 1 keep the name length.
  entry.crc = ReadU16(h.data() + 21);
  entry.osId = osId;
  return FinishExtended(h, headerSize, fields, entry);
}

HeaderOutcome ParseLevel3(const HeaderBytes& bytes, Entry& entry) {
  auto h = bytes(32);
  if (h.size() < 32) return Truncated();
  // Level 3 stores a word size of 4 at offset 0, and it rejects any other value.
  if (ReadU16(h.data()) != 4) return Invalid("the header's word size is not 4");
  // The 32-bit total size sits at offset 24. It must hold at least the fixed part and stay within
  // kMaxReadHeaderSize.
  const std::uint32_t headerSize = ReadU32(h.data() + 24);
  if (headerSize < 32 || headerSize > kMaxReadHeaderSize)
    return Invalid("the header size is out of range");
  ExtendedFields fields;
  const ChainWalk walk =
      WalkExtendedHeaders(bytes, 32, ReadU32(h.data() + 28), 4, headerSize, fields);
  if (!walk.ok) return ChainFailure(walk);
  h = bytes(headerSize);
  if (h.size() < headerSize) return Truncated();
  ReadCommonFields(h, entry);
  entry.modified = ReadU32(h.data() + 15);
  entry.crc = ReadU16(h.data() + 21);
  entry.osId = h[23];
  return FinishExtended(h, headerSize, fields, entry);
}

Method MethodOf(const Entry& entry) {
  const Method method = MethodFromId(entry.methodId);
  // -lh7- at level 1 with OS id 0x20 is read as LHARK. Any other level or OS id keeps plain -lh7-.
  const bool lharkVariant = method == Method::kLh7 && entry.level == 1 && entry.osId == kOsLhark;
  return lharkVariant ? Method::kLhark7 : method;
}

}  // namespace

bool LooksLikeMethodId(std::span<const std::uint8_t> h) {
  // Needs dashes at bytes 2 and 6. A 3-character id of lz4, lz5, lzs or pm0 to pm2 passes, and so
  // does any id starting with "lh". "-pms-" fails.
  if (h.size() < 7 || h[2] != '-' || h[6] != '-') return false;
  const std::string_view id(reinterpret_cast<const char*>(h.data() + 3), 3);
  if (id == "lz4" || id == "lz5" || id == "lzs" || id == "pm0" || id == "pm1" || id == "pm2")
    return true;
  return id[0] == 'l' && id[1] == 'h';
}

HeaderOutcome ParseHeader(const HeaderBytes& bytes, Entry& entry) {
  // 21 bytes are enough to reach the level byte at offset 20.
  const auto start = bytes(21);
  if (start.size() < 21) return Truncated();
  HeaderOutcome outcome;
  switch (start[20]) {
    case 0:
      outcome = ParseLevel0(bytes, entry);
      break;
    case 1:
      outcome = ParseLevel1(bytes, entry);
      break;
    case 2:
      outcome = ParseLevel2(bytes, entry);
      break;
    case 3:
      outcome = ParseLevel3(bytes, entry);
      break;
    default:
      return Invalid("the header level is unknown");
  }
  // entry.method depends on level, OS id and method id, so it is set only after a successful
  // parse.
  if (outcome.status == HeaderStatus::kOk) entry.method = MethodOf(entry);
  return outcome;
}

}  // namespace lha
