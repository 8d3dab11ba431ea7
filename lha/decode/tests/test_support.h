// Small helpers shared by the decoder tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lha/decode/decoder.h"

namespace lha::testing {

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

std::vector<std::uint8_t> ReadFile(const std::string& path);
std::string CorpusPath(const std::string& relative);

// Decodes a whole entry in reads of `piece` bytes.
std::vector<std::uint8_t> DecodeAll(Method method, std::vector<std::uint8_t> packed,
                                    std::uint64_t originalSize, std::size_t piece = 65536,
                                    std::uint8_t ringFill = 0x20);

std::uint16_t Crc(const std::vector<std::uint8_t>& bytes);

// A string of 0 and 1 (other characters ignored) packed MSB first,
// the last byte padded with zeros.
std::vector<std::uint8_t> PackBits(const std::string& bits);

}  // namespace lha::testing
