// -lh4- … -lhx- and LHARK's -lh7-: blocks of static Huffman codes, each
// block opening with its own T, C and P trees. The two variants share the
// block format and differ only in what a match's symbols mean.

#include <algorithm>
#include <array>

#include "lha/decode/common/block_trees.h"
#include "lha/decode/common/huffman_table.h"
#include "lha/decode/common/lz_decoder_base.h"
#include "lha/decode/method_factories.h"

namespace lha {
namespace {

constexpr int kLengthTreeSymbols = 19;
constexpr int kLengthTreeCountBits = 5;
constexpr int kLengthTreeSkipAfter = 3;
constexpr int kBlockSizeBits = 16;
constexpr int kCodeTableBits = 12;
constexpr int kPositionTableBits = 10;
// A block size of 0 wrapped around in the 16-bit tools that wrote it.
constexpr std::uint32_t kWrappedBlockSize = 65536;

// The LHA meaning: symbol 256 + n is a match of n + 3 bytes, and the
// position symbol is the offset's bit length.
struct LhCodes {
  static constexpr int kCodeSymbols = 510;
  static constexpr std::size_t kMaxMatch = 256;
  // C, P and up to 18 offset bits fit in one refill.
  static constexpr bool kRefillBeforePosition = false;
  // Position symbols are bounded by the tree, so every distance fits.
  static constexpr bool kCheckDistance = false;

  // The position table yields each symbol's distance base and count of
  // extra bits at once (see OffsetValue).
  static constexpr bool kMappedOffsets = true;

  static std::size_t MatchLength(int code, BitReader&) {
    return static_cast<std::size_t>(code - 253);
  }
  static std::size_t Offset(int p, BitReader& bits) {
    if (p <= 1) return static_cast<std::size_t>(p);
    return (std::size_t{1} << (p - 1)) + bits.Take(p - 1);
  }
};

// A mapped position symbol: the distance of its first offset in the high
// bits, its count of extra bits in the low five. -lhx-'s largest base,
// 2^18 + 1, still fits the table's 24 bits.
constexpr int kExtraBitsWidth = 5;
constexpr std::uint32_t OffsetValue(int p) {
  const std::uint32_t extra = p <= 1 ? 0 : static_cast<std::uint32_t>(p - 1);
  const std::uint32_t base = p <= 1 ? static_cast<std::uint32_t>(p) : 1u << (p - 1);
  return ((base + 1) << kExtraBitsWidth) | extra;
}

// LHARK's meaning: longer matches with extra length bits, and positions
// coded as two mantissa choices per exponent.
struct LharkCodes {
  static constexpr int kCodeSymbols = 289;
  static constexpr std::size_t kMaxMatch = 514;
  static constexpr bool kRefillBeforePosition = true;
  static constexpr bool kCheckDistance = true;
  // Bases up to 3 * 2^30 do not fit a table entry.
  static constexpr bool kMappedOffsets = false;

  static std::size_t MatchLength(int code, BitReader& bits) {
    if (code < 264) return static_cast<std::size_t>(code - 253);
    if (code == 288) return 514;
    const int extra = (code - 260) / 4;
    return (static_cast<std::size_t>(4 + code % 4) << extra) + bits.Take(extra) + 3;
  }
  static std::size_t Offset(int p, BitReader& bits) {
    if (p < 4) return static_cast<std::size_t>(p);
    const int extra = (p - 2) / 2;
    return (static_cast<std::size_t>(2 + p % 2) << extra) + bits.Take(extra);
  }
};

struct Layout {
  std::size_t window;
  int positionSymbols;
  int positionCountBits;
};

template <class Codes>
class StaticHuffmanDecoder final : public LzDecoder {
 public:
  StaticHuffmanDecoder(ByteSource& packed, std::uint64_t originalSize, std::uint8_t ringFill,
                       const Layout& layout)
      : LzDecoder(packed, originalSize, layout.window, Codes::kMaxMatch, ringFill),
        layout_(layout),
        lengthTree_(kLengthTreeSymbols, 10),
        codeTree_(Codes::kCodeSymbols, kCodeTableBits),
        positionTree_(layout.positionSymbols, kPositionTableBits) {
    if constexpr (Codes::kMappedOffsets) {
      for (int p = 0; p < layout.positionSymbols; ++p) offsetValues_[p] = OffsetValue(p);
      positionTree_.MapSymbols(offsetValues_.data());
    }
  }

 private:
  void ReadBlockHeader() {
    blockLeft_ = bits_.Read(kBlockSizeBits);
    if (blockLeft_ == 0) blockLeft_ = kWrappedBlockSize;
    ReadLengthCodedTree(bits_, lengthTree_, kLengthTreeCountBits, kLengthTreeSymbols,
                        kLengthTreeSkipAfter);
    ReadCodeTree(bits_, codeTree_, lengthTree_, Codes::kCodeSymbols);
    ReadLengthCodedTree(bits_, positionTree_, layout_.positionCountBits, layout_.positionSymbols,
                        0);
  }

  void Fill() override {
    std::uint8_t* out = window_.Cursor();
    std::uint8_t* const stop = window_.Stop();
    std::uint8_t* const end = window_.End();
    while (out < stop) {
      if (blockLeft_ == 0) ReadBlockHeader();
      // Locals, so that byte stores through `out` cannot force the bit
      // buffer and table pointers back to memory on every symbol.
      BitReader bits = bits_;
      std::uint32_t left = blockLeft_;
      const HuffmanTable::Lookup codes = codeTree_.lookup();
      const HuffmanTable::Lookup positions = positionTree_.lookup();
      // One refill serves two symbols (16 bits each at most) whenever the
      // block still holds two. Below `roomy` two literals or a whole match
      // fit before `end`, so nothing needs cutting.
      std::uint8_t* const roomy = end - out > static_cast<std::ptrdiff_t>(Codes::kMaxMatch)
                                      ? std::min(stop, end - Codes::kMaxMatch)
                                      : out;
      while (left >= 2 && out < roomy) {
        bits.Refill();
        int code = codes.Decode<kCodeTableBits>(bits);
        --left;
        if (code < 256) {
          *out++ = static_cast<std::uint8_t>(code);
          code = codes.Decode<kCodeTableBits>(bits);
          --left;
          if (code < 256) {
            *out++ = static_cast<std::uint8_t>(code);
            continue;
          }
          bits.Refill();
        }
        out = DecodeMatch(code, bits, positions, out, nullptr);
      }
      while (left != 0 && out < stop) {
        --left;
        bits.Refill();
        const int code = codes.Decode<kCodeTableBits>(bits);
        if (code < 256) {
          *out++ = static_cast<std::uint8_t>(code);
          continue;
        }
        out = DecodeMatch(code, bits, positions, out, end);
      }
      bits_ = bits;
      blockLeft_ = left;
    }
    window_.Commit(out);
  }

  // The rest of a match whose code is `code`; needs 16 bits of position
  // code plus its extra bits buffered. The copy is cut at `end` unless
  // that is null.
  std::uint8_t* DecodeMatch(int code, BitReader& bits, const HuffmanTable::Lookup& positions,
                            std::uint8_t* out, const std::uint8_t* end) const {
    const std::size_t length = Codes::MatchLength(code, bits);
    if constexpr (Codes::kRefillBeforePosition) bits.Refill();
    std::size_t distance;
    if constexpr (Codes::kMappedOffsets) {
      const auto mapped = static_cast<std::uint32_t>(positions.Decode<kPositionTableBits>(bits));
      distance = (mapped >> kExtraBitsWidth) +
                 bits.Take(static_cast<int>(mapped & ((1u << kExtraBitsWidth) - 1)));
    } else {
      distance = Codes::Offset(positions.Decode<kPositionTableBits>(bits), bits) + 1;
    }
    if constexpr (Codes::kCheckDistance) {
      if (distance > window_.window()) throw DecodeError("A match reaches beyond the window.");
    }
    return end != nullptr ? CopyMatchUntil(out, distance, length, end)
                          : CopyMatch(out, distance, length);
  }

  Layout layout_;
  HuffmanTable lengthTree_;
  HuffmanTable codeTree_;
  HuffmanTable positionTree_;
  std::uint32_t blockLeft_ = 0;
  std::array<std::uint32_t, 64> offsetValues_{};
};

}  // namespace

std::unique_ptr<Decoder> MakeStaticHuffmanDecoder(Method method, ByteSource& packed,
                                                  std::uint64_t originalSize,
                                                  std::uint8_t ringFill) {
  // -lh4- shares -lh5-'s position tree, so it can code 8 KiB distances.
  switch (method) {
    case Method::kLh4:
    case Method::kLh5:
      return std::make_unique<StaticHuffmanDecoder<LhCodes>>(packed, originalSize, ringFill,
                                                             Layout{1u << 13, 14, 4});
    case Method::kLh6:
      return std::make_unique<StaticHuffmanDecoder<LhCodes>>(packed, originalSize, ringFill,
                                                             Layout{1u << 15, 16, 5});
    case Method::kLh7:
      return std::make_unique<StaticHuffmanDecoder<LhCodes>>(packed, originalSize, ringFill,
                                                             Layout{1u << 16, 17, 5});
    case Method::kLhx:
      return std::make_unique<StaticHuffmanDecoder<LhCodes>>(packed, originalSize, ringFill,
                                                             Layout{1u << 19, 20, 5});
    case Method::kLhark7:
      // LHARK's data stays within 64 KiB; the larger window costs little
      // and keeps any longer reach it might have valid.
      return std::make_unique<StaticHuffmanDecoder<LharkCodes>>(packed, originalSize, ringFill,
                                                                Layout{1u << 17, 64, 6});
    default:
      return nullptr;
  }
}

}  // namespace lha
