/*
 * Implements the decoder tests' helpers: a byte source that serves a vector in capped pieces, a
 * loop that drains a decoder through a fixed-size buffer, a CRC-16 over a whole vector, and
 * reading each archive entry's packed bytes through the archive reader. DecodeAll and
 * ReadPackedEntries throw std::runtime_error when no decoder or archive can be had.
 */
#include "lha/decode/tests/test_support.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "lha/format/crc16.h"
#include "lha/read/archive_entries.h"

namespace lha::testing {

std::size_t VectorSource::Read(std::uint8_t* buf, std::size_t n) {
  // The smallest of request, piece cap and remaining bytes: with 10 bytes left, piece 3 and n
  // 4096, count is 3, so decoders meet short reads.
  const std::size_t count = std::min({n, piece_, bytes_.size() - pos_});
  // Returning 0 at the end, or when n is 0, is what ends the callers' read loops.
  if (count == 0) return 0;
  std::memcpy(buf, bytes_.data() + pos_, count);
  pos_ += count;
  return count;
}

std::vector<std::uint8_t> DecodeAll(Method method, std::vector<std::uint8_t> packed,
                                    std::uint64_t originalSize, std::size_t piece,
                                    std::uint8_t ringFill) {
  VectorSource source(std::move(packed));
  auto decoder = MakeDecoder(method, source, originalSize, ringFill);
  if (!decoder) throw std::runtime_error("no decoder");
  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> buf(piece);
  // The loop ends at the first read of 0, so the output is as long as the decoder makes it, not
  // necessarily originalSize.
  while (std::size_t got = decoder->Read(buf.data(), buf.size())) {
    out.insert(out.end(), buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(got));
  }
  return out;
}

std::uint16_t Crc(const std::vector<std::uint8_t>& bytes) {
  return Crc16(0, bytes.data(), bytes.size());
}

std::vector<PackedEntry> ReadPackedEntries(const std::string& path) {
  const ArchiveEntries archive = ReadArchiveEntries(path);
  if (!archive.reader)
    throw std::runtime_error(archive.damage ? archive.damage->message : "cannot open " + path);
  std::vector<PackedEntry> entries;
  for (const Entry& entry : archive.entries) {
    PackedEntry e{entry.methodId, entry.method, entry.originalSize, entry.crc, {}};
    const auto data = archive.reader->OpenData(entry);
    std::uint8_t chunk[65536];
    // Copies until the entry's data reader returns 0.
    while (const std::size_t got = data->Read(chunk, sizeof chunk))
      e.packed.insert(e.packed.end(), chunk, chunk + got);
    entries.push_back(std::move(e));
  }
  return entries;
}

}  // namespace lha::testing
