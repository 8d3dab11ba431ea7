// -lh2- (LHA 2.0 betas): adaptive Huffman characters with an escape for
// long matches, and a second adaptive tree for the offset's high seven bits
// that grows as the output does.

#include "lha/decode/common/adaptive_huffman.h"
#include "lha/decode/common/growing_tree.h"
#include "lha/decode/common/lz_decoder_base.h"
#include "lha/decode/method_factories.h"

namespace lha {
namespace {

constexpr std::size_t kWindow = 8192;
constexpr int kSymbols = 286;  // 256 literals, lengths 3–31, the escape
constexpr int kEscape = 285;
constexpr std::size_t kMaxMatch = 32 + 255;
constexpr std::uint64_t kBytesPerLeaf = 64;

class Lh2Decoder final : public LzDecoder {
 public:
  Lh2Decoder(ByteSource& packed, std::uint64_t originalSize, std::uint8_t ringFill)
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
      const std::size_t length =
          symbol == kEscape ? 32 + bits_.Read(8) : static_cast<std::size_t>(symbol - 253);
      // A new leaf for each 64 bytes the offsets can now reach.
      const std::uint64_t produced = window_.ProducedAt(out);
      while (produced > nextLeafAt_ && positions_.leaves() < GrowingTree::kMaxLeaves) {
        positions_.AddLeaf();
        nextLeafAt_ += kBytesPerLeaf;
      }
      const int high = positions_.Decode(bits_);
      positions_.Update(high);
      const std::size_t offset = (static_cast<std::size_t>(high) << 6) | bits_.Read(6);
      out = CopyMatchUntil(out, offset + 1, length, end);
    }
    window_.Commit(out);
  }

  AdaptiveHuffman characters_;
  GrowingTree positions_;
  std::uint64_t nextLeafAt_ = kBytesPerLeaf;
};

}  // namespace

std::unique_ptr<Decoder> MakeLh2Decoder(ByteSource& packed, std::uint64_t originalSize,
                                        std::uint8_t ringFill) {
  return std::make_unique<Lh2Decoder>(packed, originalSize, ringFill);
}

}  // namespace lha
