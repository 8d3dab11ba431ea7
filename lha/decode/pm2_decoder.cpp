// -pm2- (PMarc 2): literals as ranks in a move-to-front list, small Huffman
// trees for the symbol class and the offset's size, and trees that are
// replaced as the output passes fixed sizes.

#include "lha/decode/common/huffman_table.h"
#include "lha/decode/common/lz_decoder_base.h"
#include "lha/decode/common/recency_list.h"
#include "lha/decode/method_factories.h"

namespace lha {
namespace {

constexpr std::size_t kWindow = 8192;
constexpr std::size_t kMaxMatch = 256;
constexpr int kCodeSymbols = 29;  // 8 literal classes, 21 copy kinds
// The code count is read in 5 bits, so a table may list up to 31 symbols, though only the first 29
// are accepted when decoded.
constexpr int kMaxCodeCount = 31;
constexpr int kMaxOffsetSymbols = 8;

struct Field {
  int base;
  int bits;
};
// First move-to-front rank and rank bits per literal class: class 0 covers 0–7 and class 7 covers
// 192–255.
constexpr Field kLiteralRank[8] = {{0, 3},  {8, 3},  {16, 4},  {32, 5},
                                   {64, 5}, {96, 5}, {128, 6}, {192, 6}};
// Copy lengths of the kinds past the first fifteen (which are 2–16).
constexpr Field kLongCopy[6] = {{17, 3}, {25, 3}, {33, 5}, {65, 6}, {129, 7}, {256, 0}};

class Pm2Decoder final : public LzDecoder {
 public:
  Pm2Decoder(ByteSource& packed, std::uint64_t originalSize, std::uint8_t ringFill)
      : LzDecoder(packed, originalSize, kWindow, kMaxMatch, ringFill),
        originalSize_(originalSize),
        codeTree_(kMaxCodeCount, 8),
        offsetTree_(kMaxOffsetSymbols, 8) {}

 private:
  // A 5-bit count and a 3-bit minimum length open the table; a minimum of 0 means a one-symbol
  // tree for symbol count - 1. Otherwise each symbol has a `width`-bit value, 0 meaning unused and
  // v meaning minLength + v - 1: minimum 2 with v 3 gives length 4.
  void ReadCodeTree() {
    const int count = static_cast<int>(bits_.Read(5));
    const int minLength = static_cast<int>(bits_.Read(3));
    // Offset lengths are read only for code tables of ten or more entries, except a one-symbol
    // table of count 29.
    offsetTreeUsed_ = count >= 10 && !(count == 29 && minLength == 0);
    if (minLength == 0) {
      codeTree_.BuildSingle(count - 1);
      return;
    }
    const int width = static_cast<int>(bits_.Read(3));
    std::uint8_t lengths[kMaxCodeCount] = {};
    for (int i = 0; i < count; ++i) {
      const int v = static_cast<int>(bits_.Read(width));
      if (v != 0) lengths[i] = static_cast<std::uint8_t>(minLength + v - 1);
    }
    codeTree_.Build(lengths, count);
  }

  // Each length is 3 bits; exactly one nonzero length builds a one-symbol tree for that symbol.
  void ReadOffsetTree(int symbols) {
    if (!offsetTreeUsed_) return;
    std::uint8_t lengths[kMaxOffsetSymbols] = {};
    int used = 0;
    int last = 0;
    for (int i = 0; i < symbols; ++i) {
      lengths[i] = static_cast<std::uint8_t>(bits_.Read(3));
      if (lengths[i] != 0) {
        ++used;
        last = i;
      }
    }
    if (used == 1) {
      offsetTree_.BuildSingle(last);
    } else {
      offsetTree_.Build(lengths, symbols);
    }
  }

  // The trees change when the output reaches 1, 2 and 4 KiB, then at every
  // further 4 KiB.
  void PassMilestone() {
    // Milestones run 1024, 2048, 4096, 8192, 12288 and on. The offset tree grows from 5 symbols to
    // 6, 7 and 8; from 4 KiB on, a 1 bit brings a new code tree, and after 4 KiB the offset tree
    // is only reread with it.
    if (milestone_ == 1024) {
      ReadOffsetTree(6);
    } else if (milestone_ == 2048) {
      ReadOffsetTree(7);
    } else if (milestone_ == 4096) {
      if (bits_.Read(1) == 1) ReadCodeTree();
      ReadOffsetTree(8);
    } else if (bits_.Read(1) == 1) {
      ReadCodeTree();
      ReadOffsetTree(8);
    }
    milestone_ = milestone_ < 4096 ? milestone_ * 2 : milestone_ + 4096;
  }

  std::size_t ReadCopyLength(int kind) {
    if (kind < 15) return static_cast<std::size_t>(kind + 2);
    const Field& f = kLongCopy[kind - 15];
    return static_cast<std::size_t>(f.base) + bits_.Read(f.bits);
  }

  std::size_t ReadOffset(int kind) {
    // Kind 0 is the 2-byte copy, with a plain 6-bit offset and no tree.
    if (kind == 0) return bits_.Read(6);
    if (kind == 20) return 0;  // a run of the last byte
    const int size = offsetTree_.Read(bits_);
    if (size == 0) return bits_.Read(6);
    // Size s covers offsets 2^(s+5) to 2^(s+6) - 1: size 1 is 64–127, and size 7 reaches 8191, a
    // distance of the whole 8 KiB window.
    return (std::size_t{1} << (size + 5)) + bits_.Read(size + 5);
  }

  void Fill() override {
    if (!started_) {
      bits_.Read(1);  // meaning unknown; always skipped
      ReadCodeTree();
      ReadOffsetTree(5);
      started_ = true;
    }
    std::uint8_t* out = window_.Cursor();
    std::uint8_t* const stop = window_.Stop();
    std::uint8_t* const end = window_.End();
    while (out < stop) {
      const int code = codeTree_.Read(bits_);
      if (code >= kCodeSymbols) throw DecodeError("The packed data holds an undefined code.");
      if (code < 8) {
        const Field& f = kLiteralRank[code];
        *out++ = recency_.TakeAt(f.base + static_cast<int>(bits_.Read(f.bits)));
      } else {
        const int kind = code - 8;
        const std::size_t length = ReadCopyLength(kind);
        const std::size_t distance = ReadOffset(kind) + 1;
        std::uint8_t* const from = out;
        out = CopyMatchUntil(out, distance, length, end);
        for (const std::uint8_t* p = from; p < out; ++p) recency_.Touch(*p);
      }
      const std::uint64_t produced = window_.ProducedAt(out);
      // Milestones are at least 1 KiB apart and an item adds at most 256 bytes, so one check per
      // item passes each milestone once; none is read once the output is complete.
      if (produced >= milestone_ && produced < originalSize_) PassMilestone();
    }
    window_.Commit(out);
  }

  std::uint64_t originalSize_;
  HuffmanTable codeTree_;
  HuffmanTable offsetTree_;
  RecencyList recency_;
  bool started_ = false;
  bool offsetTreeUsed_ = false;
  // Output size at which the next tree change is due.
  std::uint64_t milestone_ = 1024;
};

}  // namespace

std::unique_ptr<Decoder> MakePm2Decoder(ByteSource& packed, std::uint64_t originalSize,
                                        std::uint8_t ringFill) {
  return std::make_unique<Pm2Decoder>(packed, originalSize, ringFill);
}

}  // namespace lha
