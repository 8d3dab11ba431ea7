// -lh3- (LHA 2.0 betas): blocks of static Huffman codes like -lh5-, but
// with the older table format: flagged 4-bit lengths, and an offset table
// that may be left at a built-in default.

#include "lha/decode/common/huffman_table.h"
#include "lha/decode/common/lz_decoder_base.h"
#include "lha/decode/method_factories.h"

namespace lha {
namespace {

// The 8 KiB window matches the farthest distance the position code can reach: high symbol 127
// shifted by six, plus 63, is offset 8191, or distance 8192.
constexpr std::size_t kWindow = 8192;
constexpr int kCodeSymbols = 286;
constexpr int kEscape = 285;  // followed by 8 bits that extend the length
// Symbol 256 + n is a match of n + 3 bytes, and the escape adds up to 255, so the longest match is
// 285 + 255 - 253 = 287.
constexpr std::size_t kMaxMatch = 32 + 255;
constexpr int kPositionSymbols = 128;
// A block size field of 0 stands for 65536 symbols, which the 16-bit count cannot hold.
constexpr std::uint32_t kWrappedBlockSize = 65536;

// Three codes of length 1 cannot coexist, so writers used them as the mark
// of a one-symbol table.
bool IsSingleSymbolMark(const std::uint8_t* lengths) {
  return lengths[0] == 1 && lengths[1] == 1 && lengths[2] == 1;
}

class Lh3Decoder final : public LzDecoder {
 public:
  Lh3Decoder(ByteSource& packed, std::uint64_t originalSize, std::uint8_t ringFill)
      : LzDecoder(packed, originalSize, kWindow, kMaxMatch, ringFill),
        codeTree_(kCodeSymbols, 12),
        positionTree_(kPositionSymbols, 10) {}

 private:
  // Each of the 286 lengths is a flag bit and, when the flag is 1, four bits plus one, so lengths
  // run 1 to 16 and a 0 flag leaves the symbol unused. Once three lengths are known the
  // single-symbol mark is checked; if it is present, 9 bits name the only symbol and no further
  // lengths are read.
  void ReadCodeTree() {
    std::uint8_t lengths[kCodeSymbols] = {};
    for (int i = 0; i < kCodeSymbols; ++i) {
      if (bits_.Read(1) == 1) lengths[i] = static_cast<std::uint8_t>(bits_.Read(4) + 1);
      if (i == 2 && IsSingleSymbolMark(lengths)) {
        codeTree_.BuildSingle(static_cast<int>(bits_.Read(9)));
        return;
      }
    }
    codeTree_.Build(lengths, kCodeSymbols);
  }

  // A 0 flag selects the built-in lengths. Otherwise 128 plain 4-bit lengths follow, 0 meaning
  // unused, with the same mark after the third and a 7-bit symbol.
  void ReadPositionTree() {
    std::uint8_t lengths[kPositionSymbols] = {};
    if (bits_.Read(1) == 0) {
      constexpr struct {
        int last, length;
      } kDefault[] = {{0, 2}, {2, 4}, {5, 5}, {12, 6}, {30, 7}, {77, 8}, {127, 9}};
      // v carries over between entries, so each entry covers the symbols after the previous one's
      // last: symbol 0 gets length 2, 1–2 get 4, 3–5 get 5, and so on up to 78–127 at 9.
      int v = 0;
      for (const auto& range : kDefault) {
        for (; v <= range.last; ++v) lengths[v] = static_cast<std::uint8_t>(range.length);
      }
    } else {
      for (int i = 0; i < kPositionSymbols; ++i) {
        lengths[i] = static_cast<std::uint8_t>(bits_.Read(4));
        if (i == 2 && IsSingleSymbolMark(lengths)) {
          positionTree_.BuildSingle(static_cast<int>(bits_.Read(7)));
          return;
        }
      }
    }
    positionTree_.Build(lengths, kPositionSymbols);
  }

  void Fill() override {
    std::uint8_t* out = window_.Cursor();
    std::uint8_t* const stop = window_.Stop();
    std::uint8_t* const end = window_.End();
    while (out < stop) {
      // Both trees are read only when another symbol is needed and the previous block is used up.
      if (blockLeft_ == 0) {
        blockLeft_ = bits_.Read(16);
        if (blockLeft_ == 0) blockLeft_ = kWrappedBlockSize;
        ReadCodeTree();
        ReadPositionTree();
      }
      --blockLeft_;
      // One refill serves the whole item: code, escape bits, position code and six low bits are
      // all taken from it.
      bits_.Refill();
      int symbol = codeTree_.Decode(bits_);
      if (symbol == kEscape) symbol += static_cast<int>(bits_.Take(8));
      if (symbol < 256) {
        *out++ = static_cast<std::uint8_t>(symbol);
        continue;
      }
      // Symbol 256 gives the shortest match, 3 bytes; an escaped 285 + 100 gives 132.
      const std::size_t length = static_cast<std::size_t>(symbol - 253);
      const int high = positionTree_.Decode(bits_);
      // The position symbol gives the high bits and six raw bits the low ones: high 3 with low
      // bits 5 is offset 197, distance 198.
      const std::size_t offset = (static_cast<std::size_t>(high) << 6) | bits_.Take(6);
      out = CopyMatchUntil(out, offset + 1, length, end);
    }
    window_.Commit(out);
  }

  HuffmanTable codeTree_;
  HuffmanTable positionTree_;
  // Symbols left in the current block; 0 makes Fill read a new header first.
  std::uint32_t blockLeft_ = 0;
};

}  // namespace

std::unique_ptr<Decoder> MakeLh3Decoder(ByteSource& packed, std::uint64_t originalSize,
                                        std::uint8_t ringFill) {
  return std::make_unique<Lh3Decoder>(packed, originalSize, ringFill);
}

}  // namespace lha
