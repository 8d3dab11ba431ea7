// Bit packing for hand-made streams.
#include "testing/packed_streams.h"

namespace kobiki::testing {

void BitWriter::Put(std::uint32_t value, int count) {
  for (int i = count - 1; i >= 0; --i) {
    current_ = static_cast<std::uint8_t>(current_ << 1 | ((value >> i) & 1));
    if (++filled_ == 8) {
      out_ += static_cast<char>(current_);
      current_ = 0;
      filled_ = 0;
    }
  }
}

std::string BitWriter::Finish() {
  if (filled_ > 0) Put(0, 8 - filled_);
  return out_;
}

std::vector<std::uint8_t> PackBits(std::string_view bits) {
  BitWriter writer;
  for (const char c : bits) {
    if (c == '0' || c == '1') writer.Put(c == '1' ? 1 : 0, 1);
  }
  const std::string bytes = writer.Finish();
  return {bytes.begin(), bytes.end()};
}

std::string SingleMatchBlocks(int blocks, std::uint16_t codes, int positionBits) {
  BitWriter bits;
  for (int i = 0; i < blocks; ++i) {
    bits.Put(codes, 16);               // codes in the block
    bits.Put(0, 5), bits.Put(0, 5);    // code-length tree: the single symbol 0
    bits.Put(0, 9), bits.Put(509, 9);  // code tree: the single symbol "copy 256"
    bits.Put(0, positionBits), bits.Put(0, positionBits);  // position tree: distance 1
  }
  return bits.Finish();
}

}  // namespace kobiki::testing
