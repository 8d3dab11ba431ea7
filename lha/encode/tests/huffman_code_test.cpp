#include "lha/encode/huffman_code.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace lha {
namespace {

double KraftSum(const std::vector<std::uint8_t>& lengths) {
  double sum = 0;
  for (auto len : lengths) {
    if (len) sum += 1.0 / static_cast<double>(1u << len);
  }
  return sum;
}

TEST(HuffmanCodeTest, FrequentSymbolsGetShorterCodes) {
  const std::vector<std::uint32_t> freq = {10, 0, 5, 1, 1};
  const auto lengths = BuildCodeLengths(freq);
  EXPECT_EQ(lengths, (std::vector<std::uint8_t>{1, 0, 2, 3, 3}));
  EXPECT_DOUBLE_EQ(KraftSum(lengths), 1.0);
}

TEST(HuffmanCodeTest, LoneSymbolGetsOneBitAndUnusedGetNone) {
  EXPECT_EQ(BuildCodeLengths(std::vector<std::uint32_t>{0, 7, 0}),
            (std::vector<std::uint8_t>{0, 1, 0}));
  EXPECT_EQ(BuildCodeLengths(std::vector<std::uint32_t>{0, 0}), (std::vector<std::uint8_t>{0, 0}));
}

// Fibonacci frequencies make an unlimited Huffman tree as deep as there
// are symbols; the limit must fold it back into a complete code.
TEST(HuffmanCodeTest, DeepTreesAreLimitedAndStayComplete) {
  std::vector<std::uint32_t> freq = {1, 1};
  while (freq.size() < 30) freq.push_back(freq[freq.size() - 1] + freq[freq.size() - 2]);
  freq.resize(510, 0);
  for (int limit : {16, 7}) {
    const auto lengths = BuildCodeLengths(freq, limit);
    int longest = 0;
    for (auto len : lengths) longest = std::max<int>(longest, len);
    EXPECT_EQ(longest, limit);
    EXPECT_DOUBLE_EQ(KraftSum(lengths), 1.0);
    for (std::size_t s = 0; s + 1 < 30; ++s) EXPECT_GE(lengths[s], lengths[s + 1]) << s;
  }
}

TEST(HuffmanCodeTest, CanonicalCodesFollowLengthThenSymbolOrder) {
  // The format sheet's example: B:1, A:2, C:3, D:3.
  const std::vector<std::uint8_t> lengths = {2, 1, 3, 3};
  EXPECT_EQ(CanonicalCodes(lengths), (std::vector<std::uint16_t>{0b10, 0b0, 0b110, 0b111}));
}

}  // namespace
}  // namespace lha
