// -lh2-'s adaptive tree for the offset's high bits. It starts with one leaf
// and gains a leaf each time the output grows past another 64 bytes, since
// no offset can yet reach further. Nodes are kept heaviest first; the root's
// weight is pinned so it never moves, and a separate counter decides when
// the weights are halved.
#pragma once

#include <cstdint>
#include <vector>

#include "lha/decode/common/bit_reader.h"

namespace lha {

class GrowingTree {
 public:
  static constexpr int kMaxLeaves = 128;

  GrowingTree();

  int leaves() const { return leaves_; }
  // Adds the leaf for the next value (leaves() before the call).
  void AddLeaf();
  int Decode(BitReader& bits) const;
  void Update(int value);

 private:
  static constexpr std::uint32_t kPinnedRootWeight = 0xFFFF;
  static constexpr std::uint32_t kRebuildCount = 0x8000;

  bool IsLeaf(int node) const { return child_[node] < 0; }
  int ValueAt(int node) const { return -1 - child_[node]; }
  void Place(int node);
  void Rebuild();

  int leaves_ = 0;
  int nodes_ = 0;
  std::uint32_t updates_ = 0;
  std::vector<std::uint32_t> weight_;
  // For an internal node the index of its heavier child (bit 1); the
  // lighter one (bit 0) follows it. For a leaf, -1 - its value.
  std::vector<int> child_;
  std::vector<int> parent_;
  std::vector<int> leafOf_;
};

}  // namespace lha
