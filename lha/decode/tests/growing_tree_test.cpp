// -lh2-'s offset tree halves its weights after 32 768 updates, which no
// corpus file reaches. After many halvings the tree must still be a whole
// prefix tree: every value reachable, nothing else decodable.
#include "lha/decode/common/growing_tree.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "lha/decode/tests/test_support.h"

namespace lha::testing {
namespace {

std::set<int> ValuesDecodedFromRandomBits(const GrowingTree& tree, std::mt19937& random) {
  std::vector<std::uint8_t> bytes(200000);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
  VectorSource source(bytes);
  PackedInput input(source);
  BitReader bits(input);
  std::set<int> seen;
  for (int i = 0; i < 100000; ++i) seen.insert(tree.Decode(bits));
  return seen;
}

TEST(GrowingTreeTest, StaysWholeAcrossManyHalvings) {
  GrowingTree tree;
  std::mt19937 random(99);
  while (tree.leaves() < GrowingTree::kMaxLeaves) tree.AddLeaf();
  // Skewed use, as offsets in real data are: enough for several halvings.
  for (int i = 0; i < 200000; ++i) {
    const int value = static_cast<int>((random() % 128) * (random() % 128) / 128);
    tree.Update(value);
  }
  const std::set<int> seen = ValuesDecodedFromRandomBits(tree, random);
  EXPECT_EQ(seen.size(), 128u);
  EXPECT_EQ(*seen.begin(), 0);
  EXPECT_EQ(*seen.rbegin(), 127);
}

TEST(GrowingTreeTest, HalvingWhileStillGrowing) {
  GrowingTree tree;
  std::mt19937 random(7);
  for (int i = 0; i < 100000; ++i) {
    if (i % 2000 == 0 && tree.leaves() < 40) tree.AddLeaf();
    tree.Update(static_cast<int>(random() % static_cast<unsigned>(tree.leaves())));
  }
  const std::set<int> seen = ValuesDecodedFromRandomBits(tree, random);
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(tree.leaves()));
  EXPECT_EQ(*seen.rbegin(), tree.leaves() - 1);
}

}  // namespace
}  // namespace lha::testing
