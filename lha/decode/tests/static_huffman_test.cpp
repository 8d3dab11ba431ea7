// Hand-made -lh5- streams for the paths the corpus does not reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "lha/decode/tests/test_support.h"

namespace lha::testing {
namespace {

// A known-good stream that four other readers accept: literal A, literal B,
// match (6, 2).
const std::vector<std::uint8_t> kAbabGolden = {0x00, 0x03, 0x28, 0x08, 0x46, 0x09,
                                               0x0b, 0x49, 0x59, 0x80, 0xd8};

TEST(StaticHuffmanTest, GoldenVectorDecodes) {
  const auto out = DecodeAll(Method::kLh5, kAbabGolden, 8);
  EXPECT_EQ(AsText(out), "ABABABAB");
  EXPECT_EQ(Crc(out), 0xAFD4);
}

TEST(StaticHuffmanTest, MatchIsCutAtTheOriginalSize) {
  EXPECT_EQ(AsText(DecodeAll(Method::kLh5, kAbabGolden, 5)), "ABABA");
}

// A block whose trees are all single symbols: each code takes no bits.
std::string SingleSymbolBlock(const std::string& blockSize, const std::string& symbol9) {
  return blockSize + " 00000 00000 " + "000000000 " + symbol9 + " 0000 0000 ";
}

TEST(StaticHuffmanTest, BlockSizeZeroMeans65536Codes) {
  const auto packed = PackBits(SingleSymbolBlock("0000000000000000", "001111000") +  // 'x'
                               SingleSymbolBlock("0000000000000001", "001111001"));  // 'y'
  const auto out = DecodeAll(Method::kLh5, packed, 65537);
  ASSERT_EQ(out.size(), 65537u);
  EXPECT_EQ(std::count(out.begin(), out.end(), 'x'), 65536);
  EXPECT_EQ(out.back(), 'y');
}

// Literals are decoded two at a time where a block holds two more codes;
// an odd count, a block ending between the two, or an entry ending
// between them must come out exactly as one at a time.
TEST(StaticHuffmanTest, LiteralsAcrossBlockAndEntryEnds) {
  const std::string x = "001111000", y = "001111001";
  const struct {
    const char* name;
    std::string bits;
    std::uint64_t size;
    std::string expected;
  } kCases[] = {
      {"odd block", SingleSymbolBlock("0000000000000101", x), 5, "xxxxx"},
      {"entry ends inside a pair", SingleSymbolBlock("0000000000000101", x), 3, "xxx"},
      {"block ends inside a pair",
       SingleSymbolBlock("0000000000000011", x) + SingleSymbolBlock("0000000000000011", y), 6,
       "xxxyyy"},
      {"one-code blocks",
       SingleSymbolBlock("0000000000000001", x) + SingleSymbolBlock("0000000000000001", y) +
           SingleSymbolBlock("0000000000000001", x),
       3, "xyx"},
  };
  for (const auto& c : kCases) {
    for (std::size_t piece : {1, 2, 65536}) {
      EXPECT_EQ(AsText(DecodeAll(Method::kLh5, PackBits(c.bits), c.size, piece)), c.expected)
          << c.name << ", reads of " << piece;
    }
  }
}

// Bits of `value`, `width` of them, most significant first.
std::string Binary(std::uint32_t value, int width) {
  std::string bits;
  for (int b = width - 1; b >= 0; --b) bits += (value >> b) & 1 ? '1' : '0';
  return bits;
}

// A block of `size` codes whose C tree holds only `code` and whose P
// tree holds only `position`, so that each code takes no bits of its own.
std::string OneCodeBlock(std::uint16_t size, int code, int position, int positionBits) {
  return Binary(size, 16) + " 00000 00000 000000000 " + Binary(code, 9) + " " +
         Binary(0, positionBits) + " " + Binary(position, positionBits) + " ";
}

// The position tree's symbols are looked up together with their base and
// count of extra bits: the nearest and the farthest distance of the
// smallest, a middle and the largest symbol of each window size.
TEST(StaticHuffmanTest, EveryPositionSymbolReachesItsDistances) {
  const struct {
    Method method;
    int positionSymbols;
    int positionBits;
  } kMethods[] = {
      {Method::kLh5, 14, 4}, {Method::kLh6, 16, 5}, {Method::kLh7, 17, 5}, {Method::kLhx, 20, 5}};
  for (const auto& m : kMethods) {
    for (int p : {0, 1, 2, 7, m.positionSymbols - 1}) {
      const std::uint32_t extraBits = p <= 1 ? 0 : static_cast<std::uint32_t>(p - 1);
      const std::uint32_t base = p <= 1 ? static_cast<std::uint32_t>(p) : 1u << (p - 1);
      for (std::uint32_t extra : {0u, (1u << extraBits) - 1}) {
        // 'a', then enough 'b' that the match's first byte is that 'a'.
        const std::uint32_t distance = base + extra + 1;
        std::string bits = OneCodeBlock(1, 'a', 0, m.positionBits);
        for (std::uint32_t left = distance - 1; left > 0;) {
          const std::uint32_t n = std::min<std::uint32_t>(left, 65535);
          bits += OneCodeBlock(static_cast<std::uint16_t>(n), 'b', 0, m.positionBits);
          left -= n;
        }
        bits +=
            OneCodeBlock(1, 256, p, m.positionBits) + Binary(extra, static_cast<int>(extraBits));
        const auto out = DecodeAll(m.method, PackBits(bits), distance + 3);
        ASSERT_EQ(out.size(), distance + 3);
        const std::string expected = distance == 1 ? "aaa" : distance == 2 ? "aba" : "abb";
        EXPECT_EQ(AsText({out.end() - 3, out.end()}), expected)
            << "position " << p << ", distance " << distance;
      }
    }
  }
}

TEST(StaticHuffmanTest, EarlyDistancesReadTheRingFill) {
  // One match of length 3 at distance 1 before anything was written:
  // T single, C single 256, P single 0.
  const auto packed = PackBits(SingleSymbolBlock("0000000000000001", "100000000"));
  EXPECT_EQ(AsText(DecodeAll(Method::kLh5, packed, 3)), "   ");
  EXPECT_EQ(DecodeAll(Method::kLh5, packed, 3, 64, 0x00), std::vector<std::uint8_t>(3, 0));
}

}  // namespace
}  // namespace lha::testing
