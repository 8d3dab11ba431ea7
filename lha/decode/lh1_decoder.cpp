// -lh1- (LHarc 1.x): adaptive Huffman characters over a 4 KiB window; the
// high six bits of an offset use a fixed code, the low six are plain.
#include <array>

#include "lha/decode/common/adaptive_huffman.h"
#include "lha/decode/common/lz_decoder_base.h"
#include "lha/decode/method_factories.h"

namespace lha {
namespace {

constexpr std::size_t kWindow = 4096;
constexpr int kSymbols = 314;  // 256 literals, then lengths 3–60
constexpr std::size_t kMaxMatch = 60;

// The fixed code for the offset's high six bits, indexed by the next eight
// bits of the stream: value in the low byte, code length above it.
constexpr std::array<std::uint16_t, 256> MakeHighOffsetCode() {
  // (first high value, how many, code length), in code order.
  constexpr struct {
    int first, count, length;
  } kGroups[] = {{0, 1, 3}, {1, 3, 4}, {4, 8, 5}, {12, 12, 6}, {24, 24, 7}, {48, 16, 8}};
  std::array<std::uint16_t, 256> table{};
  int code = 0;  // left-aligned in 8 bits
  for (const auto& g : kGroups) {
    for (int v = g.first; v < g.first + g.count; ++v) {
      const int span = 1 << (8 - g.length);
      for (int i = 0; i < span; ++i)
        table[code + i] = static_cast<std::uint16_t>(v | (g.length << 8));
      code += span;
    }
  }
  return table;
}
constexpr std::array<std::uint16_t, 256> kHighOffsetCode = MakeHighOffsetCode();

class Lh1Decoder final : public LzDecoder {
 public:
  Lh1Decoder(ByteSource& packed, std::uint64_t originalSize, std::uint8_t ringFill)
      : LzDecoder(packed, originalSize, kWindow, kMaxMatch, ringFill), characters_(kSymbols) {}

 private:
  void Fill() override {
    std::uint8_t* out = window_.Cursor();
    std::uint8_t* const stop = window_.Stop();
    std::uint8_t* const end = window_.End();
    while (out < stop) {
      const int symbol = characters_.Decode(bits_);
      characters_.Update(symbol);
      if (symbol < 256) {
        *out++ = static_cast<std::uint8_t>(symbol);
        continue;
      }
      const std::size_t length = static_cast<std::size_t>(symbol - 253);
      bits_.Ensure(14);
      const std::uint16_t high = kHighOffsetCode[bits_.Peek(8)];
      bits_.Skip(high >> 8);
      const std::size_t offset = ((high & 0xFFu) << 6) | bits_.Take(6);
      out = CopyMatchUntil(out, offset + 1, length, end);
    }
    window_.Commit(out);
  }

  AdaptiveHuffman characters_;
};

}  // namespace

std::unique_ptr<Decoder> MakeLh1Decoder(ByteSource& packed, std::uint64_t originalSize,
                                        std::uint8_t ringFill) {
  return std::make_unique<Lh1Decoder>(packed, originalSize, ringFill);
}

}  // namespace lha
