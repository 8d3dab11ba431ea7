/*
 * Builds LHA archive headers at levels 0, 1 and 2 byte by byte from a TestEntry, with every
 * multi-byte field little-endian, and joins them with each entry's data into a whole archive.
 * Level0, Level1 and Level2 share CommonFields for the method, sizes, time, attribute and level.
 * Levels 1 and 2 take their name, folder and mode extended headers from NameHeaders, linked by
 * Chain. Each level fills its leading size and check bytes last, since those bytes cover the
 * finished header. Bits packs hand-made compressed streams for RepeatingBlocks, and CrcOfRepeated
 * gives the CRC-16 of long runs of one byte without building the run.
 */
#include "tests/hostile/test_archive.h"

#include <array>

#include "lha/format/crc16.h"

namespace kobiki::hostile {
namespace {

// Writes the low 16 bits, least significant byte first; PutU32 and PutU64 build on it, so 0x1234
// becomes 0x34 then 0x12.
void PutU16(std::string& out, std::uint64_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void PutU32(std::string& out, std::uint64_t value) {
  PutU16(out, value & 0xFFFF);
  PutU16(out, (value >> 16) & 0xFFFF);
}

void PutU64(std::string& out, std::uint64_t value) {
  PutU32(out, value & 0xFFFFFFFF);
  PutU32(out, value >> 32);
}

std::uint16_t Crc(const std::string& bytes) { return lha::Crc16(0, bytes.data(), bytes.size()); }

// Sums every byte from offset 2 to the end modulo 256, leaving out the leading size and checksum
// bytes.
std::uint8_t Checksum(const std::string& header) {
  unsigned sum = 0;
  for (std::size_t i = 2; i < header.size(); ++i) sum += static_cast<std::uint8_t>(header[i]);
  return static_cast<std::uint8_t>(sum);
}

// Offsets 2..20, common to every level: method, sizes, time, attribute, level.
std::string CommonFields(const TestEntry& e, std::uint64_t packed, std::uint32_t time) {
  // The method is cut to its first five bytes, and both sizes keep only their low 32 bits; Level2
  // carries larger sizes in a 0x42 header.
  std::string out = e.method.substr(0, 5);
  PutU32(out, packed & 0xFFFFFFFF);
  PutU32(out, e.originalSize.value_or(e.data.size()) & 0xFFFFFFFF);
  PutU32(out, time);
  // -lhd- entries get attribute 0x10, every other method 0x20.
  out += static_cast<char>(e.method == "-lhd-" ? 0x10 : 0x20);
  out += static_cast<char>(e.level);
  return out;
}

// A set crc lets a test store any value; otherwise the CRC-16 of data, the bytes as stored after
// the header.
std::uint16_t FileCrc(const TestEntry& e) { return e.crc.value_or(Crc(e.data)); }

// An extended header: type, data, and the size of the next one (2 bytes).
std::string Extended(std::uint8_t type, const std::string& data) {
  std::string out(1, static_cast<char>(type));
  out += data;
  return out;
}

std::string Chain(const std::vector<std::string>& headers) {
  std::string out;
  for (std::size_t i = 0; i < headers.size(); ++i) {
    out += headers[i];
    // Each header is followed by the size of the next one, counting that header's own two size
    // bytes, and the last by 0. For headers of 3 and 5 bytes: 3 bytes, size 7, 5 bytes, size 0.
    PutU16(out, i + 1 < headers.size() ? headers[i + 1].size() + 2 : 0);
  }
  return out;
}

constexpr std::uint32_t kDosTime = 0x5A210000;  // 2025-01-01 00:00
constexpr std::uint32_t kUnixTime = 1735689600;  // 2025-01-01 00:00 UTC

std::string Level0(const TestEntry& e) {
  const std::string stored = e.directory + e.name;
  std::string header = "  " + CommonFields(e, e.packedSize.value_or(e.data.size()), kDosTime);
  header += static_cast<char>(stored.size());
  header += stored;
  PutU16(header, FileCrc(e));
  if (e.unixMode) {
    header += "U";
    header += '\0';
    PutU32(header, kUnixTime);
    PutU16(header, *e.unixMode);
    PutU32(header, 0);  // uid, gid
  }
  // Byte 0 is the header length less the two leading bytes, and it is written before the checksum
  // is taken.
  header[0] = static_cast<char>(header.size() - 2);
  header[1] = static_cast<char>(Checksum(header));
  return header;
}

std::vector<std::string> NameHeaders(const TestEntry& e, bool nameInBase) {
  std::vector<std::string> headers;
  if (!nameInBase) headers.push_back(Extended(0x01, e.name));
  if (!e.directory.empty()) headers.push_back(Extended(0x02, e.directory));
  if (e.unixMode) {
    std::string mode;
    PutU16(mode, *e.unixMode);
    headers.push_back(Extended(0x50, mode));
  }
  return headers;
}

std::string Level1(const TestEntry& e) {
  // Names under 200 bytes go in the base header; longer ones move to a type 0x01 extended header,
  // leaving the base name field empty.
  const bool nameInBase = e.name.size() < 200;
  const std::string chain = Chain(NameHeaders(e, nameInBase));
  // The claimed packed size counts the extended-header chain as well as the data that follows it.
  const std::uint64_t packed = e.packedSize.value_or(e.data.size()) + chain.size();
  std::string header = "  " + CommonFields(e, packed, kDosTime);
  const std::string baseName = nameInBase ? e.name : std::string();
  header += static_cast<char>(baseName.size());
  header += baseName;
  PutU16(header, FileCrc(e));
  header += static_cast<char>(e.osId);
  // Size of the first extended header; the chain holds the rest.
  const std::vector<std::string> headers = NameHeaders(e, nameInBase);
  // NameHeaders is run again only to learn the first header's size; with none this is 0 and the
  // chain is empty.
  PutU16(header, headers.empty() ? 0 : headers.front().size() + 2);
  header[0] = static_cast<char>(header.size() - 2);
  header[1] = static_cast<char>(Checksum(header));
  return header + chain;
}

std::string Level2(const TestEntry& e) {
  const std::uint64_t packed = e.packedSize.value_or(e.data.size());
  const std::uint64_t original = e.originalSize.value_or(e.data.size());
  std::vector<std::string> headers = NameHeaders(e, false);
  // A type 0x42 header holds both sizes as 64-bit values only when either one needs more than 32
  // bits.
  if (packed > 0xFFFFFFFF || original > 0xFFFFFFFF) {
    std::string sizes;
    PutU64(sizes, packed);
    PutU64(sizes, original);
    headers.push_back(Extended(0x42, sizes));
  }
  // The header CRC goes first; one spare byte after it keeps the total
  // size's low byte from reading as an end marker.
  std::string crcData(2, '\0');
  // 2 size bytes, 19 common bytes, the file CRC, the OS byte and the first-header size make 26;
  // the CRC header adds 5 (type, CRC, next size). Example: 26 + 5 + 225 bytes of other headers is
  // 256, so a spare byte makes it 257.
  const std::size_t fixedPart = 26;
  std::size_t total = fixedPart + 5;
  for (const std::string& h : headers) total += h.size() + 2;
  if (total % 256 == 0) crcData += '\0';
  headers.insert(headers.begin(), Extended(0x00, crcData));
  const std::string chain = Chain(headers);

  std::string header(2, '\0');
  header += CommonFields(e, packed, kUnixTime);
  PutU16(header, FileCrc(e));
  header += static_cast<char>(e.osId);
  PutU16(header, headers.front().size() + 2);
  header += chain;
  // Bytes 0 and 1 hold the whole header length, chain included.
  header[0] = static_cast<char>(header.size() & 0xFF);
  header[1] = static_cast<char>(header.size() >> 8);
  const std::uint16_t headerCrc = Crc(header);  // the CRC bytes are still zero here
  // The CRC header's type byte sits at offset 26, so its CRC occupies 27 and 28.
  header[fixedPart + 1] = static_cast<char>(headerCrc & 0xFF);
  header[fixedPart + 2] = static_cast<char>(headerCrc >> 8);
  return header;
}

// MSB-first bit packing for hand-made streams.
class Bits {
 public:
  // Appends the low `count` bits of `value`, highest first, flushing each full byte; Put(5, 3)
  // adds the bits 1, 0, 1.
  void Put(std::uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) {
      current_ = static_cast<std::uint8_t>(current_ << 1 | ((value >> i) & 1));
      if (++filled_ == 8) {
        out_ += static_cast<char>(current_);
        current_ = 0;
        filled_ = 0;
      }
    }
  }
  std::string Finish() {
    // A partial last byte is padded with zero bits on the right.
    if (filled_ > 0) Put(0, 8 - filled_);
    return out_;
  }

 private:
  std::string out_;
  std::uint8_t current_ = 0;
  int filled_ = 0;
};

}  // namespace

TestEntry StoredFile(int level, std::string path, std::string contents) {
  TestEntry e;
  e.level = level;
  // Level 0 never splits, so separators stay inside the name; otherwise the folder keeps its
  // closing 0xFF, as in a, 0xFF, b.txt giving directory a plus 0xFF and name b.txt.
  const std::size_t cut = level == 0 ? std::string::npos : path.rfind('\xFF');
  if (cut != std::string::npos) {
    e.directory = path.substr(0, cut + 1);
    path = path.substr(cut + 1);
  }
  e.name = std::move(path);
  e.data = std::move(contents);
  return e;
}

TestEntry Folder(std::string path) {
  TestEntry e;
  e.method = "-lhd-";
  e.directory = std::move(path);
  // Empty text stays empty; otherwise the folder ends in one 0xFF.
  if (!e.directory.empty() && e.directory.back() != '\xFF') e.directory += '\xFF';
  e.unixMode = 040755;
  return e;
}

TestEntry Symlink(std::string name, std::string target) {
  TestEntry e;
  e.method = "-lhd-";
  // Name and target are stored as one name joined by '|', with no data.
  e.name = name + "|" + target;
  e.unixMode = 0120777;
  return e;
}

std::string HeaderBytes(const TestEntry& entry) {
  switch (entry.level) {
    case 0: return Level0(entry);
    case 1: return Level1(entry);
    // Any level other than 0 or 1 gets a level-2 header.
    default: return Level2(entry);
  }
}

std::string ArchiveBytes(const std::vector<TestEntry>& entries) {
  std::string out;
  for (const TestEntry& e : entries) out += HeaderBytes(e) + e.data;
  // One zero byte ends the archive; no entries give just that byte.
  return out + '\0';
}

std::string RepeatingBlocks(int blocks, int positionBits) {
  Bits bits;
  for (int i = 0; i < blocks; ++i) {
    bits.Put(0xFFFF, 16);                     // codes in the block
    bits.Put(0, 5), bits.Put(0, 5);           // T: the single symbol 0
    bits.Put(0, 9), bits.Put(509, 9);         // C: the single symbol "copy 256"
    bits.Put(0, positionBits), bits.Put(0, positionBits);  // P: distance 1
  }
  return bits.Finish();
}

std::uint16_t CrcOfRepeated(std::uint8_t byte, std::uint64_t count) {
  // A 64 KiB chunk is fed to Crc16 again and again, carrying the CRC forward, so huge counts need
  // no buffer of their size; a count of 0 gives 0.
  std::array<std::uint8_t, 65536> chunk;
  chunk.fill(byte);
  std::uint16_t crc = 0;
  while (count > 0) {
    const std::size_t n = count < chunk.size() ? static_cast<std::size_t>(count) : chunk.size();
    crc = lha::Crc16(crc, chunk.data(), n);
    count -= n;
  }
  return crc;
}

}  // namespace kobiki::hostile
