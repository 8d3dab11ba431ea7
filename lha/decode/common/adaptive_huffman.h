// The adaptive Huffman tree of LHarc 1.x (-lh1-) and of -lh2-'s characters:
// nodes kept sorted by weight, lightest first, updated after every symbol
// and halved when the root grows too heavy.
#pragma once

#include <cstdint>
#include <vector>

#include "lha/decode/common/bit_reader.h"

namespace lha {

class AdaptiveHuffman {
 public:
  explicit AdaptiveHuffman(int symbols);

  // Walks from the root one bit at a time.
  int Decode(BitReader& bits) const;
  // Counts one more use of `symbol`, keeping the tree sorted.
  void Update(int symbol);

 private:
  static constexpr std::uint32_t kRebuildWeight = 0x8000;

  bool IsLeaf(int node) const { return child_[node] >= nodes_; }
  void Rebuild();
  void LinkParents();

  int symbols_;
  int nodes_;
  int root_;
  std::vector<std::uint32_t> weight_;
  // For an internal node the lighter child's index (the heavier one follows
  // it); for a leaf nodes_ + its symbol.
  std::vector<int> child_;
  std::vector<int> parent_;
  std::vector<int> leafOf_;
};

}  // namespace lha
