/*
 * Keeps an adaptive Huffman tree in flat arrays sorted by weight, lightest first, with the root
 * last. The constructor pairs neighbouring nodes into parents, and Decode walks from the root one
 * bit per level. Update adds one to a leaf and to each ancestor, first moving each node to the end
 * of its equal-weight run. It rebuilds first once the root weight has reached kRebuildWeight:
 * Rebuild halves the leaf weights and pairs the leaves again, and LinkParents rederives parent_
 * and leafOf_ from child_.
 */
#include "lha/decode/common/adaptive_huffman.h"

#include <algorithm>

namespace lha {

AdaptiveHuffman::AdaptiveHuffman(int symbols)
    : symbols_(symbols),
      nodes_(2 * symbols - 1),
      root_(nodes_ - 1),
      weight_(nodes_),
      child_(nodes_),
      parent_(nodes_),
      leafOf_(symbols) {
  for (int s = 0; s < symbols_; ++s) {
    weight_[s] = 1;
    child_[s] = nodes_ + s;
  }
  // Node symbols_ + j pairs nodes 2j and 2j + 1. With 3 symbols, node 3 pairs leaves 0 and 1
  // (weight 2), and node 4, the root, pairs nodes 2 and 3 (weight 3).
  for (int j = 0; j + symbols_ < nodes_; ++j) {
    const int node = symbols_ + j;
    child_[node] = 2 * j;
    weight_[node] = weight_[2 * j] + weight_[2 * j + 1];
  }
  LinkParents();
}

void AdaptiveHuffman::LinkParents() {
  for (int node = 0; node < nodes_; ++node) {
    if (IsLeaf(node)) {
      leafOf_[child_[node] - nodes_] = node;
    } else {
      parent_[child_[node]] = node;
      parent_[child_[node] + 1] = node;
    }
  }
}

int AdaptiveHuffman::Decode(BitReader& bits) const {
  int node = root_;
  while (!IsLeaf(node)) {
    bits.Ensure(1);
    node = child_[node] + static_cast<int>(bits.Take(1));
  }
  return child_[node] - nodes_;
}

void AdaptiveHuffman::Update(int symbol) {
  if (weight_[root_] == kRebuildWeight) Rebuild();
  int node = leafOf_[symbol];
  while (true) {
    // Move to the heaviest end of the equal-weight run before growing, so
    // the order stays sorted.
    int last = node;
    while (last + 1 < nodes_ && weight_[last + 1] == weight_[node]) ++last;
    if (last != node) {
      // The two nodes have equal weight, so only their children trade places, and their links are
      // refixed.
      std::swap(child_[node], child_[last]);
      for (int moved : {node, last}) {
        if (IsLeaf(moved)) {
          leafOf_[child_[moved] - nodes_] = moved;
        } else {
          parent_[child_[moved]] = moved;
          parent_[child_[moved] + 1] = moved;
        }
      }
      node = last;
    }
    ++weight_[node];
    if (node == root_) break;
    node = parent_[node];
  }
}

void AdaptiveHuffman::Rebuild() {
  // Gather the leaves, lightest first, with their weights halved.
  int leaves = 0;
  for (int node = 0; node < nodes_; ++node) {
    if (IsLeaf(node)) {
      // Rounding up keeps each leaf at weight 1 or more: 1 stays 1, and 5 becomes 3.
      weight_[leaves] = (weight_[node] + 1) / 2;
      child_[leaves] = child_[node];
      ++leaves;
    }
  }
  // Pair them up again; each new parent goes after every node of equal or
  // smaller weight.
  for (int j = symbols_, first = 0; j < nodes_; ++j, first += 2) {
    const std::uint32_t w = weight_[first] + weight_[first + 1];
    int at = j;
    while (at > 0 && weight_[at - 1] > w) --at;
    std::copy_backward(weight_.begin() + at, weight_.begin() + j, weight_.begin() + j + 1);
    std::copy_backward(child_.begin() + at, child_.begin() + j, child_.begin() + j + 1);
    weight_[at] = w;
    child_[at] = first;
  }
  LinkParents();
}

}  // namespace lha
