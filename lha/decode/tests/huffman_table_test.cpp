// The canonical code table on its own: codes longer than the primary lookup,
// single-symbol tables, and tables no prefix code can have.
#include "lha/decode/common/huffman_table.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "lha/decode/tests/test_support.h"

namespace lha::testing {
namespace {

// Decodes `count` symbols from a 0/1 string.
std::vector<int> DecodeSymbols(const HuffmanTable& table, const std::string& bitText, int count) {
  VectorSource source(PackBits(bitText));
  PackedInput input(source);
  BitReader bits(input);
  std::vector<int> symbols;
  for (int i = 0; i < count; ++i) symbols.push_back(table.Read(bits));
  return symbols;
}

// Lengths 1, 2, …, 15, 16, 16: symbol k < 16 is k ones then a zero, and
// the last symbol is sixteen ones. Deep codes go through second-level tables.
TEST(HuffmanTableTest, CodesUpToSixteenBitsAtEveryPrimaryWidth) {
  std::vector<std::uint8_t> lengths;
  for (int k = 1; k <= 16; ++k) lengths.push_back(static_cast<std::uint8_t>(k));
  lengths.push_back(16);
  std::string text;
  std::vector<int> expected;
  for (int s : {16, 0, 15, 11, 12, 13, 1, 9, 10, 14, 16}) {
    text += s == 16 ? std::string(16, '1') : std::string(static_cast<std::size_t>(s), '1') + "0";
    expected.push_back(s);
  }
  for (int primary : {6, 8, 10, 12}) {
    HuffmanTable table(17, primary);
    table.Build(lengths.data(), static_cast<int>(lengths.size()));
    EXPECT_EQ(DecodeSymbols(table, text, static_cast<int>(expected.size())), expected) << primary;
  }
}

TEST(HuffmanTableTest, CanonicalOrderFollowsLengthThenSymbol) {
  // B:1, A:2, C:3, D:3 → B=0, A=10, C=110, D=111.
  const std::uint8_t lengths[] = {2, 1, 3, 3};
  HuffmanTable table(4, 8);
  table.Build(lengths, 4);
  EXPECT_EQ(DecodeSymbols(table, "111 0 110 10", 4), (std::vector<int>{3, 1, 2, 0}));
}

TEST(HuffmanTableTest, SingleSymbolTakesNoBits) {
  HuffmanTable table(10, 8);
  table.BuildSingle(7);
  EXPECT_EQ(DecodeSymbols(table, "", 3), (std::vector<int>{7, 7, 7}));
}

TEST(HuffmanTableTest, BadTablesAreRejected) {
  const struct {
    const char* name;
    std::vector<std::uint8_t> lengths;
  } cases[] = {
      {"over-subscribed", {1, 1, 1}},
      {"deep over-subscribed", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 16, 16}},
      {"longer than 16", {1, 17}},
  };
  for (const auto& c : cases) {
    HuffmanTable table(20, 8);
    EXPECT_THROW(table.Build(c.lengths.data(), static_cast<int>(c.lengths.size())), DecodeError)
        << c.name;
  }
  HuffmanTable small(3, 8);
  const std::uint8_t four[] = {2, 2, 2, 2};
  EXPECT_THROW(small.Build(four, 4), DecodeError) << "more symbols than the table holds";
}

TEST(HuffmanTableTest, UnownedCodesFailOnlyWhenUsed) {
  // Lengths {1, 2}: 0 and 10 are codes, 11 is not.
  const std::uint8_t lengths[] = {1, 2};
  HuffmanTable table(2, 8);
  table.Build(lengths, 2);
  EXPECT_EQ(DecodeSymbols(table, "0 10", 2), (std::vector<int>{0, 1}));
  EXPECT_THROW(DecodeSymbols(table, "0 11", 2), DecodeError);

  // The same for an unowned deep code, found through a second-level table.
  std::vector<std::uint8_t> deep;
  for (int k = 1; k <= 15; ++k) deep.push_back(static_cast<std::uint8_t>(k));
  deep.push_back(16);  // sixteen ones stays free
  HuffmanTable deepTable(16, 8);
  deepTable.Build(deep.data(), static_cast<int>(deep.size()));
  EXPECT_EQ(DecodeSymbols(deepTable, std::string(15, '1') + "0", 1), (std::vector<int>{15}));
  EXPECT_THROW(DecodeSymbols(deepTable, std::string(16, '1'), 1), DecodeError);

  HuffmanTable outOfRange(5, 8);
  outOfRange.BuildSingle(5);
  EXPECT_THROW(DecodeSymbols(outOfRange, "", 1), DecodeError);
}

// One table serves block after block; whatever the last block's code left
// behind (second-level links, codes nobody owns, a single symbol) must not
// show through the next one.
TEST(HuffmanTableTest, RebuildingLeavesNothingOfTheLastCode) {
  std::vector<std::uint8_t> deep;  // 1, 2, ..., 15, 16, 16: links below 8 bits
  for (int k = 1; k <= 16; ++k) deep.push_back(static_cast<std::uint8_t>(k));
  deep.push_back(16);
  const std::vector<std::uint8_t> incomplete = {1, 2};  // 11 is nobody's
  const std::vector<std::uint8_t> complete = {2, 2, 2, 3, 3};
  const auto buildDeep = [&](HuffmanTable& t) { t.Build(deep.data(), 17); };
  const auto buildIncomplete = [&](HuffmanTable& t) { t.Build(incomplete.data(), 2); };
  const auto buildSingle = [](HuffmanTable& t) { t.BuildSingle(3); };
  for (const auto& before :
       std::vector<std::function<void(HuffmanTable&)>>{buildDeep, buildIncomplete, buildSingle}) {
    HuffmanTable table(17, 8);
    before(table);
    table.Build(complete.data(), 5);
    // 00 01 10 110 111, and no leftover link or error anywhere.
    EXPECT_EQ(DecodeSymbols(table, "111 110 10 01 00 111 111", 7),
              (std::vector<int>{4, 3, 2, 1, 0, 4, 4}));
    // Second-level tables under 11111110 and 11111111, where the deep code
    // left one under 11111111 only.
    before(table);
    buildDeep(table);
    const std::uint8_t twoLinks[] = {1, 2, 3, 4, 5, 6, 7, 9, 9, 9, 9};
    table.Build(twoLinks, 11);
    EXPECT_EQ(DecodeSymbols(table, "111111111 111111100 111111110 111111101 0", 5),
              (std::vector<int>{10, 7, 9, 8, 0}));
    table.Build(incomplete.data(), 2);
    EXPECT_THROW(DecodeSymbols(table, "11", 1), DecodeError);
  }
}

}  // namespace
}  // namespace lha::testing
