// Hand-made -lh5- streams for the paths the corpus does not reach.
#include <gtest/gtest.h>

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

TEST(StaticHuffmanTest, EarlyDistancesReadTheRingFill) {
  // One match of length 3 at distance 1 before anything was written:
  // T single, C single 256, P single 0.
  const auto packed = PackBits(SingleSymbolBlock("0000000000000001", "100000000"));
  EXPECT_EQ(AsText(DecodeAll(Method::kLh5, packed, 3)), "   ");
  EXPECT_EQ(DecodeAll(Method::kLh5, packed, 3, 64, 0x00), std::vector<std::uint8_t>(3, 0));
}

}  // namespace
}  // namespace lha::testing
