// Header layouts of the four levels, as the format notes give them.
#include "testing/archive_builder.h"

#include <array>
#include <ctime>

#include "testing/files.h"

namespace kobiki::testing {
namespace {

constexpr std::uint32_t kDefaultDosTime = 0x5A210000;   // 2025-01-01 00:00
constexpr std::uint32_t kDefaultUnixTime = 1735689600;  // 2025-01-01 00:00 UTC
// A level-0/1 header's first byte counts the bytes after the first two.
constexpr std::size_t kMaxSmallHeader = 255 + 2;

// Appends the low `bytes` bytes of `value`, least significant first, and drops the higher bits:
// Put(out, 0x1234, 2) appends 0x34 then 0x12.
void Put(std::string& out, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Overwrites bytes that are already there, in the same order as Put, so the caller must already
// have reserved `bytes` bytes starting at `at`.
void Patch(std::string& out, std::size_t at, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string Le(std::uint64_t value, int bytes) {
  std::string out;
  Put(out, value, bytes);
  return out;
}

// Levels 0/1: the size byte and the checksum of the bytes after the first two.
void SealSmallHeader(std::string& h) {
  // Runs last, once every byte of the base header is in place: byte 0 counts the bytes after the
  // first two, and byte 1 is their sum modulo 256.
  h[0] = static_cast<char>(h.size() - 2);
  unsigned sum = 0;
  for (std::size_t i = 2; i < h.size(); ++i) sum += static_cast<unsigned char>(h[i]);
  h[1] = static_cast<char>(sum & 0xFF);
}

// Fixtures may set sizes that differ from `data`, for example to describe an entry whose data is
// shorter than its header claims.
std::uint64_t Packed(const FixtureEntry& e) { return e.packedSize.value_or(e.data.size()); }
std::uint64_t Original(const FixtureEntry& e) { return e.originalSize.value_or(e.data.size()); }

// Offsets 2..20, alike at every level: method, sizes, time, attribute, level.
void PutCommon(std::string& h, const FixtureEntry& e, std::uint64_t packed) {
  // The method id is cut or padded to five bytes, so "-lh5" becomes "-lh5 ".
  std::string id = e.method.substr(0, 5);
  id.resize(5, ' ');
  h += id;
  Put(h, packed, 4);
  Put(h, Original(e), 4);
  // The default time depends on the level: a DOS stamp at levels 0 and 1, Unix seconds otherwise.
  // The default attribute is 0x10 for "-lhd-" and 0x20 for every other method.
  Put(h, e.time.value_or(e.level < 2 ? kDefaultDosTime : kDefaultUnixTime), 4);
  h += static_cast<char>(e.attribute.value_or(e.method == "-lhd-" ? 0x10 : 0x20));
  h += static_cast<char>(e.level);
}

using Extended = std::vector<std::pair<std::uint8_t, std::string>>;

// The order is fixed: a two-byte zero CRC placeholder (patched later) comes first, then the name
// (only when it is not in the base header), the directory and the Unix mode. The 0x42 size pair
// follows at level 2 and up when either size needs more than 32 bits, and the fixture's own
// headers come last, unchanged.
Extended ExtendedHeaders(const FixtureEntry& e, bool nameInBase) {
  Extended headers;
  if (e.headerCrc) headers.push_back({0x00, std::string(2, '\0')});
  if (!nameInBase) headers.push_back({0x01, e.name});
  if (!e.directory.empty()) headers.push_back({0x02, e.directory});
  if (e.unixMode) headers.push_back({0x50, Le(*e.unixMode, 2)});
  if (e.level >= 2 && (Packed(e) > 0xFFFFFFFF || Original(e) > 0xFFFFFFFF)) {
    headers.push_back({0x42, Le(Packed(e), 8) + Le(Original(e), 8)});
  }
  headers.insert(headers.end(), e.extended.begin(), e.extended.end());
  return headers;
}

struct Chain {
  std::string bytes;                 // every extended header after the first size field
  std::uint64_t firstSize = 0;       // what that field holds
  std::optional<std::size_t> crcAt;  // where the header CRC goes inside `bytes`
};

// Each extended header: its type, its data and the size of the next one,
// in fields of `width` bytes.
Chain BuildChain(const FixtureEntry& e, bool nameInBase, int width) {
  const Extended headers = ExtendedHeaders(e, nameInBase);
  Chain chain;
  for (std::size_t i = 0; i < headers.size(); ++i) {
    // A header's size counts its type byte, its data and the size field of the next header: with
    // width 2, a name "ab" gives 1 + 2 + 2 = 5.
    const std::uint64_t size = 1 + headers[i].second.size() + width;
    // The first size goes into the base header rather than into `bytes`, so `bytes` starts with
    // the first type byte.
    if (i == 0) chain.firstSize = size;
    // The +1 skips the type byte, so `crcAt` points at the two placeholder bytes.
    if (i == 0 && e.headerCrc) chain.crcAt = chain.bytes.size() + 1;
    chain.bytes += static_cast<char>(headers[i].first);
    chain.bytes += headers[i].second;
    // The last header ends with a size of 0, which closes the chain.
    const std::uint64_t next =
        i + 1 < headers.size() ? 1 + headers[i + 1].second.size() + width : 0;
    Put(chain.bytes, next, width);
  }
  return chain;
}

std::string Level0(const FixtureEntry& e, std::uint16_t crc) {
  // Level 0 has no extended headers, so the directory and the name share one field whose length is
  // given by the byte in front of it.
  const std::string stored = e.directory + e.name;
  std::string h(2, '\0');
  PutCommon(h, e, Packed(e));
  h += static_cast<char>(stored.size());
  h += stored;
  Put(h, crc, 2);
  // The 'U' extension after the CRC carries a fixed Unix time, the mode, and zero uid and gid.
  if (e.unixMode) {
    h += 'U';
    h += '\0';
    Put(h, kDefaultUnixTime, 4);
    Put(h, *e.unixMode, 2);
    Put(h, 0, 4);  // uid, gid
  }
  SealSmallHeader(h);
  return h;
}

std::string Level1(const FixtureEntry& e, std::uint16_t crc) {
  // Base header: 22 fixed bytes, the name, CRC, OS id and the first size.
  const bool nameInBase = 22 + e.name.size() + 5 <= kMaxSmallHeader;
  const Chain chain = BuildChain(e, nameInBase, 2);
  const std::string baseName = nameInBase ? e.name : std::string();
  std::string h(2, '\0');
  // At level 1 the packed size covers the extended headers too, so the chain's length is added to
  // it.
  PutCommon(h, e, Packed(e) + chain.bytes.size());
  h += static_cast<char>(baseName.size());
  h += baseName;
  Put(h, crc, 2);
  h += static_cast<char>(e.osId);
  Put(h, chain.firstSize, 2);
  SealSmallHeader(h);
  const std::size_t chainStart = h.size();
  h += chain.bytes;
  // The header CRC is taken over the finished header while the placeholder still holds zeros, and
  // only then written in.
  if (chain.crcAt) Patch(h, chainStart + *chain.crcAt, Crc16(h), 2);
  return h;
}

std::string Level2Or3(const FixtureEntry& e, std::uint16_t crc) {
  // Level 3 uses four-byte size fields and level 2 uses two-byte ones.
  const int width = e.level == 3 ? 4 : 2;
  const Chain chain = BuildChain(e, false, width);
  std::string h;
  Put(h, e.level == 3 ? 4 : 0, 2);  // level 3: the word size; level 2: the total, patched below
  PutCommon(h, e, Packed(e));
  Put(h, crc, 2);
  h += static_cast<char>(e.osId);
  if (e.level == 3) Put(h, 0, 4);  // the total, patched below
  Put(h, chain.firstSize, width);
  const std::size_t chainStart = h.size();
  h += chain.bytes;
  // The total size goes to offset 24 at level 3 and to offset 0 at level 2. It is patched before
  // the CRC so that the CRC covers the final value.
  if (e.level == 3) {
    Patch(h, 24, h.size(), 4);
  } else {
    Patch(h, 0, h.size(), 2);
  }
  if (chain.crcAt) Patch(h, chainStart + *chain.crcAt, Crc16(h), 2);
  return h;
}

}  // namespace

FixtureEntry StoredFile(int level, std::string path, std::string contents) {
  FixtureEntry e;
  e.level = level;
  // At level 0 the whole path stays in the name, because Level0 joins the directory and the name
  // anyway. Other levels split after the last 0xFF: "docs\xFFa.txt" gives "docs\xFF" and "a.txt".
  const std::size_t cut = level == 0 ? std::string::npos : path.rfind('\xFF');
  if (cut != std::string::npos) {
    e.directory = path.substr(0, cut + 1);
    path = path.substr(cut + 1);
  }
  e.name = std::move(path);
  e.data = std::move(contents);
  return e;
}

FixtureEntry FolderEntry(std::string path) {
  FixtureEntry e;
  e.level = 2;
  e.method = "-lhd-";
  e.directory = std::move(path);
  // A separator is added only when one is missing, and an empty path stays empty.
  if (!e.directory.empty() && e.directory.back() != '\xFF') e.directory += '\xFF';
  e.unixMode = 040755;
  return e;
}

FixtureEntry SymlinkEntry(std::string name, std::string target) {
  FixtureEntry e;
  e.level = 2;
  e.method = "-lhd-";
  // The link's name and target are stored together in one name, joined by '|'.
  e.name = name + "|" + target;
  e.unixMode = 0120777;
  return e;
}

std::string BuildHeader(const FixtureEntry& e) {
  // A fixture's `crc` overrides the CRC computed from `data`. Every level other than 0 and 1 takes
  // the level-2/3 layout.
  const std::uint16_t crc = e.crc.value_or(Crc16(e.data));
  switch (e.level) {
    case 0:
      return Level0(e, crc);
    case 1:
      return Level1(e, crc);
    default:
      return Level2Or3(e, crc);
  }
}

std::string BuildEntry(const FixtureEntry& entry) { return BuildHeader(entry) + entry.data; }

std::string BuildArchive(const std::vector<FixtureEntry>& entries, bool endMarker) {
  std::string archive;
  for (const FixtureEntry& e : entries) archive += BuildEntry(e);
  // The end marker is one zero byte.
  if (endMarker) archive += '\0';
  return archive;
}

std::uint16_t Crc16(const std::string& bytes, std::uint16_t crc) {
  // By table: the limit tests take the CRC of 100 MiB.
  static const std::array<std::uint16_t, 256> kTable = [] {
    std::array<std::uint16_t, 256> table{};
    for (unsigned i = 0; i < 256; ++i) {
      unsigned value = i;
      // Builds the table for the reflected polynomial 0xA001. The `crc` argument lets a caller
      // carry the CRC across several chunks of data.
      for (int bit = 0; bit < 8; ++bit) value = (value & 1) ? (value >> 1) ^ 0xA001 : value >> 1;
      table[i] = static_cast<std::uint16_t>(value);
    }
    return table;
  }();
  for (const char c : bytes)
    crc = static_cast<std::uint16_t>((crc >> 8) ^
                                     kTable[(crc ^ static_cast<std::uint8_t>(c)) & 0xFF]);
  return crc;
}

std::uint16_t Crc16OfRepeated(std::uint8_t byte, std::uint64_t count) {
  const std::string chunk(65536, static_cast<char>(byte));
  std::uint16_t crc = 0;
  // Works in 64 KiB chunks so that the whole run never has to be in memory: a count of 70000 is
  // one full chunk and then 4464 bytes.
  for (; count >= chunk.size(); count -= chunk.size()) crc = Crc16(chunk, crc);
  return Crc16(chunk.substr(0, static_cast<std::size_t>(count)), crc);
}

std::string MacBinary(const MacBinaryFile& file) {
  auto bigEndian = [](std::string& out, std::size_t at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
      out[at + i] = static_cast<char>((value >> (8 * (bytes - 1 - i))) & 0xFF);
  };
  // Writes a 128-byte header with big-endian fields. Only versions 129 and 130 get the CRC over
  // the first 124 bytes, and it is stored at offset 124.
  std::string header(128, '\0');
  header[1] = static_cast<char>(file.name.size());
  header.replace(2, file.name.size(), file.name);
  header.replace(65, 8, "TEXTttxt");
  bigEndian(header, 83, static_cast<std::uint32_t>(file.data.size()), 4);
  bigEndian(header, 87, static_cast<std::uint32_t>(file.resource.size()), 4);
  bigEndian(header, 91, 0xB0000000u, 4);  // 1997, in seconds since 1904
  bigEndian(header, 95, 0xB0000000u, 4);
  header[122] = static_cast<char>(file.version);
  header[123] = static_cast<char>(129);  // the version needed to read it
  if (file.version == 130) header.replace(102, 4, "mBIN");
  if (file.version == 129 || file.version == 130) {
    std::uint16_t crc = 0;  // CRC-16/XMODEM: polynomial 0x1021, start 0
    for (std::size_t i = 0; i < 124; ++i) {
      crc ^= static_cast<std::uint16_t>(static_cast<std::uint8_t>(header[i]) << 8);
      for (int bit = 0; bit < 8; ++bit)
        crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    bigEndian(header, 124, crc, 2);
  }
  auto padded = [](std::string bytes) {
    // Rounds up to a multiple of 128 bytes, so 130 bytes become 256. The resource fork is padded
    // only when `padResource` is set.
    bytes.resize((bytes.size() + 127) / 128 * 128, '\0');
    return bytes;
  };
  return header + padded(file.data) + (file.padResource ? padded(file.resource) : file.resource);
}

std::uint32_t DosTime(int year, int month, int day, int hour, int minute, int second) {
  // Seconds are stored halved, so 59 is stored as 29 and odd seconds are lost; the year counts
  // from 1980, starting at bit 25.
  return static_cast<std::uint32_t>((year - 1980) << 25 | month << 21 | day << 16 | hour << 11 |
                                    minute << 5 | second / 2);
}

std::int64_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
  std::tm t{};
  t.tm_year = year - 1900, t.tm_mon = month - 1, t.tm_mday = day;
  t.tm_hour = hour, t.tm_min = minute, t.tm_sec = second, t.tm_isdst = -1;
  // mktime reads the fields in the local time zone, and tm_isdst = -1 leaves the choice of
  // daylight saving time to the library.
  return std::mktime(&t);
}

// Returns the path so that a test can write the archive and name it in one expression.
std::string WriteArchive(const std::string& path, const std::vector<FixtureEntry>& entries) {
  WriteFile(path, BuildArchive(entries));
  return path;
}

}  // namespace kobiki::testing
