/*
 * Recognises a MacBinary header at the start of an entry's stream and, when it matches the entry's
 * size, passes only the data fork on. ParseMacBinaryHeader decides from the 128 header bytes.
 * MacBinarySink gathers those bytes across writes, decides once, then either forwards everything
 * or cuts the stream to the data fork by tracking its stream offset. Restart clears the decision
 * so a rewritten stream is judged afresh.
 */
#include "lha/extract/macbinary.h"

#include <algorithm>
#include <cstring>

namespace lha {
namespace {

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// CRC-16/XMODEM (polynomial 0x1021, start 0, most significant bit first),
// which MacBinary II and III keep over the header's first 124 bytes.
std::uint16_t CrcXmodem(const std::uint8_t* data, std::size_t size) {
  std::uint16_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= static_cast<std::uint16_t>(data[i] << 8);
    for (int bit = 0; bit < 8; ++bit) {
      crc = (crc & 0x8000) ? static_cast<std::uint16_t>((crc << 1) ^ 0x1021)
                           : static_cast<std::uint16_t>(crc << 1);
    }
  }
  return crc;
}

// Rounds up to a multiple of 128: 300 becomes 384, while 0 and 128 stay as they are.
std::uint64_t PaddedTo128(std::uint64_t n) { return (n + 127) / 128 * 128; }

constexpr std::uint8_t kVersionII = 129;
constexpr std::uint8_t kVersionIII = 130;

}  // namespace

std::optional<MacBinaryForks> ParseMacBinaryHeader(const std::uint8_t* header,
                                                   std::uint64_t entrySize) {
  // The bytes at offsets 0, 74 and 82 must all be zero.
  if (header[0] != 0 || header[74] != 0 || header[82] != 0) return std::nullopt;
  if (header[1] < 1 || header[1] > 63) return std::nullopt;
  // The fork lengths are read as big-endian values at offsets 83 and 87.
  const MacBinaryForks forks{BigEndian32(header + 83), BigEndian32(header + 87)};
  const std::uint64_t beforeResource = kMacBinaryHeaderSize + PaddedTo128(forks.dataLength);
  // The resource fork may be stored padded or unpadded. With a data fork of 300 and a resource
  // fork of 50, beforeResource is 128 + 384 = 512, so the entry size must be 562 or 640.
  if (entrySize != beforeResource + forks.resourceLength &&
      entrySize != beforeResource + PaddedTo128(forks.resourceLength)) {
    return std::nullopt;
  }
  const std::uint8_t version = header[122];
  if (version == kVersionIII && std::memcmp(header + 102, "mBIN", 4) != 0) return std::nullopt;
  // Headers of any other version value are accepted without a CRC check.
  if (version == kVersionII || version == kVersionIII) {
    const std::uint16_t stored = static_cast<std::uint16_t>(header[124] << 8 | header[125]);
    if (CrcXmodem(header, 124) != stored) return std::nullopt;
  }
  return forks;
}

MacBinarySink::MacBinarySink(EntrySink& inner, std::uint64_t entrySize)
    : inner_(inner), entrySize_(entrySize) {}

bool MacBinarySink::Write(const std::uint8_t* data, std::size_t size, std::string& problem) {
  if (!decided_) {
    // Takes only enough bytes to complete the 128-byte header; the rest of this write is handled
    // below.
    const std::size_t take = std::min(size, kMacBinaryHeaderSize - header_.size());
    header_.append(reinterpret_cast<const char*>(data), take);
    data += take;
    size -= take;
    if (header_.size() < kMacBinaryHeaderSize) return true;
    decided_ = true;
    const auto* header = reinterpret_cast<const std::uint8_t*>(header_.data());
    forks_ = ParseMacBinaryHeader(header, entrySize_);
    // When the header does not hold, its buffered bytes are forwarded first, so the stream passes
    // on whole.
    if (!forks_ && !inner_.Write(header, kMacBinaryHeaderSize, problem)) return false;
    position_ = kMacBinaryHeaderSize;
  }
  return Pass(data, size, problem);
}

bool MacBinarySink::Pass(const std::uint8_t* data, std::size_t size, std::string& problem) {
  if (size == 0) return true;
  if (!forks_) return inner_.Write(data, size, problem);
  // Everything from dataEnd onward is dropped: the padding and the resource fork. With dataLength
  // 300, dataEnd is 428, so a 100-byte write starting at 400 passes on 28 bytes.
  const std::uint64_t dataEnd = kMacBinaryHeaderSize + forks_->dataLength;
  const std::uint64_t start = position_;
  position_ += size;
  if (start >= dataEnd) return true;
  const std::size_t wanted =
      static_cast<std::size_t>(std::min<std::uint64_t>(size, dataEnd - start));
  return inner_.Write(data, wanted, problem);
}

bool MacBinarySink::Restart(std::string& problem) {
  header_.clear();
  decided_ = false;
  forks_.reset();
  position_ = 0;
  return inner_.Restart(problem);
}

}  // namespace lha
