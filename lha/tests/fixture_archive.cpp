/*
 * Builds LHA archive bytes by hand from FixtureEntry values, so tests can make headers of levels 0
 * to 3 with chosen sizes, CRCs, modes and extended headers. BuildArchive joins BuildEntry results
 * and adds a zero end byte. BuildEntry picks Level0, Level1 or Level2Or3, which lay out the base
 * header with PutCommon and, for levels 1 to 3, append the extended-header chain from BuildChain.
 * Put appends little-endian fields as the header grows, and Patch fills placeholders such as sizes
 * and the header CRC once the bytes they depend on exist.
 */
#include "lha/tests/fixture_archive.h"

#include "lha/format/crc16.h"

namespace lha::testing {
namespace {

// Appends the low `bytes` bytes of value, least significant first: Put(out, 0x1234, 2) adds 0x34
// then 0x12.
void Put(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

void Patch(std::string& out, std::size_t at, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::uint16_t CrcOf(const std::string& bytes) { return Crc16(0, bytes.data(), bytes.size()); }

struct Chain {
  std::string bytes;             // every extended header after the first size field
  std::uint64_t firstSize = 0;
  std::optional<std::size_t> crcAt;  // offset of the header CRC inside `bytes`
};

// Each extended header is one type byte, its payload, and the size of the next header in width
// bytes, and each size counts all three parts; the first header's size goes into the base header
// instead. With width 2, a CRC header plus a directory "dir" with 0xFF gives firstSize 5, bytes 00
// 00 00 07 00 02 d i r FF 00 00, and crcAt 1. With no headers at all, firstSize stays 0.
Chain BuildChain(const FixtureEntry& e, int width) {
  std::vector<std::pair<std::uint8_t, std::string>> headers;
  if (e.headerCrc) headers.push_back({0x00, std::string(2, '\0')});
  if (e.level >= 2) headers.push_back({0x01, e.name});
  if (!e.directory.empty()) headers.push_back({0x02, e.directory});
  if (e.unixMode) headers.push_back({0x50, std::string{static_cast<char>(*e.unixMode & 0xFF), static_cast<char>(*e.unixMode >> 8)}});
  headers.insert(headers.end(), e.extended.begin(), e.extended.end());
  Chain chain;
  for (std::size_t i = 0; i < headers.size(); ++i) {
    const std::uint64_t size = 1 + headers[i].second.size() + width;
    if (i == 0) chain.firstSize = size;
    // crcAt skips the type byte and points at the two zero bytes that the caller overwrites with
    // the CRC of the finished header.
    if (headers[i].first == 0x00 && e.headerCrc && !chain.crcAt) chain.crcAt = chain.bytes.size() + 1;
    chain.bytes += static_cast<char>(headers[i].first);
    chain.bytes += headers[i].second;
    const std::uint64_t next = i + 1 < headers.size() ? 1 + headers[i + 1].second.size() + width : 0;
    Put(chain.bytes, next, width);
  }
  return chain;
}

// Writes 19 bytes: the method cut to 5 characters, then packed size, original size and time in 4
// bytes each, then attribute 0x20 and the level. Sizes above 32 bits lose their high bytes.
void PutCommon(std::string& h, const FixtureEntry& e, std::uint64_t packed) {
  h += e.method.substr(0, 5);
  Put(h, packed, 4);
  Put(h, e.originalSize.value_or(e.data.size()), 4);
  Put(h, e.time, 4);
  h += static_cast<char>(0x20);
  h += static_cast<char>(e.level);
}

std::string Level0(const FixtureEntry& e, std::uint16_t crc) {
  std::string h(2, '\0');
  PutCommon(h, e, e.packedSize.value_or(e.data.size()));
  h += static_cast<char>(e.name.size());
  h += e.name;
  Put(h, crc, 2);
  if (e.unixMode) {
    h += 'U';
    h += '\0';
    Put(h, 0, 4);
    Put(h, *e.unixMode, 2);
    Put(h, 0, 4);
  }
  // The length leaves out the size and checksum bytes, and the checksum is the low 8 bits of the
  // byte sum from index 2 on. Both are therefore set only after every field is in.
  h[0] = static_cast<char>(h.size() - 2);
  unsigned sum = 0;
  for (std::size_t i = 2; i < h.size(); ++i) sum += static_cast<unsigned char>(h[i]);
  h[1] = static_cast<char>(sum & 0xFF);
  return h;
}

std::string Level1(const FixtureEntry& e, std::uint16_t crc) {
  const Chain chain = BuildChain(e, 2);
  std::string h(2, '\0');
  // At level 1 the packed size also counts the extended headers, since they follow the base
  // header.
  PutCommon(h, e, e.packedSize.value_or(e.data.size()) + chain.bytes.size());
  h += static_cast<char>(e.name.size());
  h += e.name;
  Put(h, crc, 2);
  h += static_cast<char>(e.osId);
  Put(h, chain.firstSize, 2);
  h[0] = static_cast<char>(h.size() - 2);
  unsigned sum = 0;
  for (std::size_t i = 2; i < h.size(); ++i) sum += static_cast<unsigned char>(h[i]);
  h[1] = static_cast<char>(sum & 0xFF);
  const std::size_t chainStart = h.size();
  h += chain.bytes;
  // The checksum above covers only the base header. The CRC is computed after the chain is
  // appended, over all of h, while its own field still holds zeros.
  if (chain.crcAt) Patch(h, chainStart + *chain.crcAt, CrcOf(h), 2);
  return h;
}

std::string Level2Or3(const FixtureEntry& e, std::uint16_t crc) {
  const int width = e.level == 3 ? 4 : 2;
  const Chain chain = BuildChain(e, width);
  std::string h;
  // Level 3 begins with the word size 4. Level 2 begins with its total header length, patched
  // below once it is known.
  Put(h, e.level == 3 ? 4 : 0, 2);
  PutCommon(h, e, e.packedSize.value_or(e.data.size()));
  Put(h, crc, 2);
  h += static_cast<char>(e.osId);
  if (e.level == 3) Put(h, 0, 4);  // total size, patched below
  Put(h, chain.firstSize, width);
  const std::size_t chainStart = h.size();
  h += chain.bytes;
  if (e.level == 3) {
    // Offset 24 is 2 + 19 common bytes + 2 CRC + 1 OS id, where the level-3 total size sits.
    Patch(h, 24, h.size(), 4);
  } else {
    Patch(h, 0, h.size(), 2);
  }
  // Done last, so the CRC covers the final size fields.
  if (chain.crcAt) Patch(h, chainStart + *chain.crcAt, CrcOf(h), 2);
  return h;
}

}  // namespace

std::string BuildEntry(const FixtureEntry& e) {
  const std::uint16_t crc = e.crc.value_or(CrcOf(e.data));
  switch (e.level) {
    case 0: return Level0(e, crc) + e.data;
    case 1: return Level1(e, crc) + e.data;
    // Every level other than 0 or 1 takes this path, and only level 3 gets 4-byte extended sizes.
    default: return Level2Or3(e, crc) + e.data;
  }
}

std::string BuildArchive(const std::vector<FixtureEntry>& entries, bool endMarker) {
  std::string archive;
  for (const FixtureEntry& e : entries) archive += BuildEntry(e);
  // A single zero byte fills the place of the next header's length with 0.
  if (endMarker) archive += '\0';
  return archive;
}

// Years since 1980 go in bits 25 and up, month at 21, day at 16, hour at 11, minute at 5, and
// halved seconds in the low 5 bits. Odd seconds round down, so 12:34:57 stores the same as
// 12:34:56.
std::uint32_t DosTime(int year, int month, int day, int hour, int minute, int second) {
  return static_cast<std::uint32_t>((year - 1980) << 25 | month << 21 | day << 16 | hour << 11 | minute << 5 |
                                    second / 2);
}

}  // namespace lha::testing
