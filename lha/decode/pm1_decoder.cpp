// -pm1- (PMarc 1, CP/M): runs of move-to-front literals and copies, all in
// fixed prefix codes. Which of 32 codes the literal classes use is chosen at
// the start; the copy codes widen as the output grows, because early in
// the stream long offsets cannot occur yet.
#include <algorithm>
#include <array>
#include <string_view>

#include "lha/decode/common/lz_decoder_base.h"
#include "lha/decode/common/recency_list.h"
#include "lha/decode/method_factories.h"

namespace lha {
namespace {

constexpr std::size_t kWindow = 16384;
constexpr std::size_t kMaxCopy = 244;
// ReadRunLength's longest form is 7 bits plus 89, at most 216; a run of exactly that length is
// followed by a command bit, not a copy.
constexpr int kLongestRun = 216;  // a run this long has no copy after it

// The literal-class codes, class letter then code bits. Table 17 is
// defective in the original program (d and e appear twice, a, b and f never)
// and is reproduced as it behaves; table 31 has no bits at all.
constexpr std::string_view kClassCodes[32] = {
    "a0000 b0001 c001 d01 e10 f11",
    "a000 b001 c010 f011 d10 e11",
    "a000 b001 c01 d10 e110 f111",
    "a00 b010 c011 d10 e110 f111",
    "a00 b010 d011 c10 e110 f111",
    "a00 b010 e0110 f0111 c10 d11",
    "a00 b01 c100 d101 e110 f111",
    "a00 b01 c100 e1010 f1011 d11",
    "a00 b01 c10 d110 e1110 f1111",
    "a0 b1000 f1001 c101 d110 e111",
    "a0 b1000 e10010 f10011 c101 d11",
    "a0 b1000 c1001 d101 e110 f111",
    "a0 b100 c1010 f1011 d110 e111",
    "a0 b100 c101 d110 e1110 f1111",
    "a0 b100 d1010 e10110 f10111 c11",
    "a0 b10 c1100 d1101 e1110 f1111",
    "a0 b10 c110 d1110 e11110 f11111",
    "d000 e001 c01 d10 e11",
    "a00 b010 e011 c10 d11",
    "a00 b01 c10 d110 e111",
    "a0 b1000 e1001 c101 d11",
    "a0 b100 c101 d110 e111",
    "a0 b100 d1010 e1011 c11",
    "a0 b10 c110 d1110 e1111",
    "a000 b001 c01 d1",
    "a00 b010 d011 c1",
    "a00 b01 c10 d11",
    "a0 b100 d101 c11",
    "a0 b10 c110 d111",
    "a0 b10 c11",
    "a0 b1",
    "a",
};
// No class code is longer than five bits, so one five-bit peek indexes a 32-entry lookup.
constexpr int kClassCodeBits = 5;
constexpr std::uint8_t kNoClass = 0xFF;

struct ClassEntry {
  std::uint8_t klass = kNoClass;
  std::uint8_t length = 0;
};
using ClassLookup = std::array<ClassEntry, 1 << kClassCodeBits>;

// Each word is a class letter and its code bits; every five-bit index beginning with those bits
// gets the class and the code length. For "c001" the code is 1 of length 3, so indexes 4 to 7
// become class 2, length 3. The bare "a" has length 0 and fills all 32 entries, so that table
// spends no bits on the class.
ClassLookup MakeClassLookup(std::string_view codes) {
  ClassLookup lookup{};
  std::size_t at = 0;
  while (at < codes.size()) {
    // The last word has no trailing space; find returns npos and min clamps it to the end.
    const std::size_t space = std::min(codes.find(' ', at), codes.size());
    const std::string_view word = codes.substr(at, space - at);
    at = space + 1;
    const int length = static_cast<int>(word.size()) - 1;
    int code = 0;
    for (char bit : word.substr(1)) code = code * 2 + (bit - '0');
    const int first = code << (kClassCodeBits - length);
    for (int i = 0; i < 1 << (kClassCodeBits - length); ++i) {
      lookup[static_cast<std::size_t>(first + i)] = {static_cast<std::uint8_t>(word[0] - 'a'),
                                                     static_cast<std::uint8_t>(length)};
    }
  }
  return lookup;
}

struct Field {
  int base;
  int bits;
};
// First rank and rank bits per class a–f: a covers 0–15, b 16–31, c 32–63, d 64–127, e 128–191, f
// 192–255.
constexpr Field kLiteralRank[6] = {{0, 4}, {16, 4}, {32, 5}, {64, 6}, {128, 6}, {192, 6}};

class Pm1Decoder final : public LzDecoder {
 public:
  Pm1Decoder(ByteSource& packed, std::uint64_t originalSize)
      : LzDecoder(packed, originalSize, kWindow, kMaxCopy) {}

 private:
  enum class Next { kCommand, kLiteral, kCopy };

  // Reads a bit only when `present` holds, so whether a bit exists is decided by the output
  // position alone.
  std::uint32_t BitIf(bool present, std::uint32_t otherwise) {
    return present ? bits_.Read(1) : otherwise;
  }

  // Lengths 1–3, 4–10, 11–24, 25–88 and 89–216, each longer form announced by the all-ones value
  // of the shorter.
  int ReadRunLength() {
    const int x = static_cast<int>(bits_.Read(2));
    if (x < 3) return x + 1;
    const int y = static_cast<int>(bits_.Read(3));
    if (y < 7) return y + 4;
    const int z = static_cast<int>(bits_.Read(4));
    if (z < 14) return z + 11;
    if (z == 14) return static_cast<int>(bits_.Read(6)) + 25;
    return static_cast<int>(bits_.Read(7)) + 89;
  }

  // Which of six offset ranges a copy uses; the code's later bits only
  // exist once the output is long enough for the farther ranges.
  int ReadRange(std::uint64_t pos) {
    // Below 64 bytes out, a single bit decides: 0 is range 0 and 1 is range 2. At 100 bytes out, a
    // 1 is followed by one more bit: 0 gives range 3, while 1 gives range 2, because the bit
    // choosing range 5 only exists from 2624 on.
    if (bits_.Read(1) == 0) {
      if (BitIf(pos >= 576, 0) == 1) return 4;
      return static_cast<int>(BitIf(pos >= 64, 0));
    }
    if (BitIf(pos >= 64, 1) == 0) return 3;
    return BitIf(pos >= 2624, 1) == 1 ? 2 : 5;
  }

  // Ranges 0 and 1 always copy 2 bytes; the others use the forms 3–5, 6–10, 11–14, 15–22, 23–84,
  // 85–116 and 117–244.
  std::size_t ReadCopyLength(int range) {
    if (range <= 1) return 2;
    const int x = static_cast<int>(bits_.Read(2));
    if (x < 3) return static_cast<std::size_t>(3 + x);
    const int y = static_cast<int>(bits_.Read(3));
    if (y < 5) return static_cast<std::size_t>(6 + y);
    if (y == 5) return 11 + bits_.Read(2);
    if (y == 6) return 15 + bits_.Read(3);
    const int z = static_cast<int>(bits_.Read(6));
    if (z < 62) return static_cast<std::size_t>(23 + z);
    if (z == 62) return 85 + bits_.Read(5);
    return 117 + bits_.Read(7);
  }

  // Offset widths grow with the output: (output below, bits) steps.
  static int WidthFor(std::uint64_t pos, std::initializer_list<Field> steps, int widest) {
    // The first step whose bound exceeds pos sets the width: for range 4 at 1000 bytes out, 1000
    // is below 1088 but not 832, so 9 bits.
    for (const Field& step : steps) {
      if (pos < static_cast<std::uint64_t>(step.base)) return step.bits;
    }
    return widest;
  }

  // Ranges 0 and 2 reach offsets 0–63 and range 1 reaches 64–319; ranges 3, 4 and 5 start at 64,
  // 576 and 2624 and widen as pos grows.
  std::size_t ReadOffset(int range, std::uint64_t pos) {
    switch (range) {
      case 0:
      case 2:
        return bits_.Read(6);
      case 1:
        return 64 + bits_.Read(8);
      case 3:
        return 64 + bits_.Read(WidthFor(pos, {{320, 8}}, 9));
      case 4:
        return 576 + bits_.Read(WidthFor(pos, {{832, 8}, {1088, 9}, {1600, 10}}, 11));
      default:
        return 2624 + bits_.Read(WidthFor(
                          pos, {{2880, 8}, {3136, 9}, {3648, 10}, {4672, 11}, {6720, 12}}, 13));
    }
  }

  std::uint8_t* Copy(std::uint8_t* out, std::uint8_t* end) {
    const std::uint64_t pos = window_.ProducedAt(out);
    const int range = ReadRange(pos);
    const std::size_t length = ReadCopyLength(range);
    const std::size_t distance = ReadOffset(range, pos) + 1;
    if (distance > pos) throw DecodeError("A copy reaches before the start of the file.");
    std::uint8_t* const from = out;
    out = CopyMatchUntil(out, distance, length, end);
    // The recency list sees copied bytes as well as literals.
    for (const std::uint8_t* p = from; p < out; ++p) recency_.Touch(*p);
    return out;
  }

  std::uint8_t Literal() {
    bits_.Ensure(kClassCodeBits);
    // Only the code's own length is skipped; the rest of the peeked bits belong to the rank.
    const ClassEntry entry = classes_[bits_.Peek(kClassCodeBits)];
    if (entry.klass == kNoClass) throw DecodeError("The packed data holds an undefined code.");
    bits_.Skip(entry.length);
    const Field& f = kLiteralRank[entry.klass];
    return recency_.TakeAt(f.base + static_cast<int>(bits_.Read(f.bits)));
  }

  void Fill() override {
    if (!started_) {
      // The stream's first five bits pick one class table for the whole file.
      classes_ = MakeClassLookup(kClassCodes[bits_.Read(5)]);
      started_ = true;
    }
    std::uint8_t* out = window_.Cursor();
    std::uint8_t* const stop = window_.Stop();
    std::uint8_t* const end = window_.End();
    while (out < stop) {
      // The state lives in members so a run or pending copy resumes in the next Fill when output
      // stops partway through it.
      switch (next_) {
        case Next::kCommand:
          if (bits_.Read(1) == 0) {
            next_ = Next::kCopy;
          } else {
            runLeft_ = ReadRunLength();
            copyAfterRun_ = runLeft_ != kLongestRun;
            next_ = Next::kLiteral;
          }
          break;
        case Next::kLiteral:
          *out++ = Literal();
          // A run's last literal is followed by a copy, unless the run had the longest length, in
          // which case a command bit decides.
          if (--runLeft_ == 0) next_ = copyAfterRun_ ? Next::kCopy : Next::kCommand;
          break;
        case Next::kCopy:
          out = Copy(out, end);
          next_ = Next::kCommand;
          break;
      }
    }
    window_.Commit(out);
  }

  RecencyList recency_;
  ClassLookup classes_{};
  bool started_ = false;
  Next next_ = Next::kCommand;
  int runLeft_ = 0;
  bool copyAfterRun_ = false;
};

}  // namespace

std::unique_ptr<Decoder> MakePm1Decoder(ByteSource& packed, std::uint64_t originalSize) {
  return std::make_unique<Pm1Decoder>(packed, originalSize);
}

}  // namespace lha
