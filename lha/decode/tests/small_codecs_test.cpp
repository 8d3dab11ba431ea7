// Hand-made streams for -lh1-, -lzs- and -lz5-: golden vectors and the
// ring tricks (copies from before the first byte) the corpus barely shows.
#include <gtest/gtest.h>

#include <string>

#include "lha/decode/tests/test_support.h"

namespace lha::testing {
namespace {

TEST(Lh1Test, GoldenVectorDecodes) {
  // Literal A, literal B (after the tree has adapted to A), match (6, 2).
  const auto out = DecodeAll(Method::kLh1, {0xe6, 0xf3, 0xa3, 0xc0, 0x20}, 8);
  EXPECT_EQ(AsText(out), "ABABABAB");
}

TEST(LzsTest, HandMadeStreamWithCopyFromTheInitialRing) {
  const auto packed = PackBits(
      "0 00000000000 0001 "     // 3 bytes from ring position 0: the initial spaces
      "1 01000001 1 01000010 "  // 'A' (written at 2034), 'B'
      "0 11111110010 0100");    // 6 bytes from position 2034
  EXPECT_EQ(AsText(DecodeAll(Method::kLzs, packed, 11)), "   ABABABAB");
  EXPECT_EQ(AsText(DecodeAll(Method::kLzs, packed, 11, 64, 0x00)),
            std::string(3, '\0') + "ABABABAB");
}

TEST(LzsTest, PositionEqualToTheWritePositionMeansAWholeRingBack) {
  // 'Q' at 2031, then 2047 literals 'z', then a copy from 2031 as the write
  // position comes round to it: it must read 'Q', not the byte just written.
  std::string bits = "1 01010001 ";
  for (int i = 0; i < 2047; ++i) bits += "1 01111010 ";
  bits += "0 11111101111 0000";
  const auto out = DecodeAll(Method::kLzs, PackBits(bits), 2050);
  ASSERT_EQ(out.size(), 2050u);
  EXPECT_EQ(AsText(out).substr(2048), "Qz");
}

TEST(Lz5Test, HandMadeStreamWithCopyFromThePresetRing) {
  const std::vector<std::uint8_t> packed = {
      0x03,        // flags, lowest first: literal, literal, copy, copy
      'A',  'B',   // written at ring positions 4078 and 4079
      0xEE, 0xF3,  // position 4078, length 6
      0x4D, 0x30,  // position 845, inside the run of 13 'A's, length 3
  };
  EXPECT_EQ(AsText(DecodeAll(Method::kLz5, packed, 11)), "ABABABABAAA");
}

}  // namespace
}  // namespace lha::testing
