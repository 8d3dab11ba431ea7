// Small helpers shared by the decoder tests: a byte source that hands out
// odd pieces, whole-entry decoding, and the packed data of real archives.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lha/decode/decoder.h"
#include "testing/files.h"
#include "testing/packed_streams.h"
#include "testing/paths.h"

namespace lha::testing {

// The kit's helpers the decoder tests use throughout.
using kobiki::testing::CorpusPath;
using kobiki::testing::PackBits;
using kobiki::testing::ReadBytes;

// Serves a byte vector in pieces of at most `piece` bytes.
class VectorSource : public ByteSource {
 public:
  explicit VectorSource(std::vector<std::uint8_t> bytes, std::size_t piece = SIZE_MAX)
      : bytes_(std::move(bytes)), piece_(piece) {}
  std::size_t Read(std::uint8_t* buf, std::size_t n) override;
  std::size_t consumed() const { return pos_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t piece_;
  std::size_t pos_ = 0;
};

// Decodes a whole entry in reads of `piece` bytes.
std::vector<std::uint8_t> DecodeAll(Method method, std::vector<std::uint8_t> packed,
                                    std::uint64_t originalSize, std::size_t piece = 65536,
                                    std::uint8_t ringFill = 0x20);

std::uint16_t Crc(const std::vector<std::uint8_t>& bytes);

// Decoded bytes as a string, for comparing with text.
inline std::string AsText(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

// One entry's packed bytes and what its header says of them.
struct PackedEntry {
  std::string methodId;
  Method method;
  std::uint64_t originalSize;
  std::optional<std::uint16_t> crc;
  std::vector<std::uint8_t> packed;  // cut short where the file ends
};

// The entries of the archive at `path`, read with the engine's archive
// reader, up to the first damage.
std::vector<PackedEntry> ReadPackedEntries(const std::string& path);

}  // namespace lha::testing
