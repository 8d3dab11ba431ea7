#include "lha/decode/common/growing_tree.h"

#include <algorithm>

namespace lha {

GrowingTree::GrowingTree()
    : weight_(2 * kMaxLeaves - 1),
      child_(2 * kMaxLeaves - 1),
      parent_(2 * kMaxLeaves - 1),
      leafOf_(kMaxLeaves) {
  weight_[0] = 1;
  child_[0] = -1;  // value 0
  parent_[0] = 0;
  leafOf_[0] = 0;
  leaves_ = 1;
  nodes_ = 1;
}

// Re-links whatever now sits at `node` to it.
void GrowingTree::Place(int node) {
  if (IsLeaf(node)) {
    leafOf_[ValueAt(node)] = node;
  } else {
    parent_[child_[node]] = node;
    parent_[child_[node] + 1] = node;
  }
}

void GrowingTree::AddLeaf() {
  const int value = leaves_;
  const int split = nodes_ - 1;  // the lightest node
  const int copy = nodes_;
  const int fresh = nodes_ + 1;
  weight_[copy] = weight_[split];
  child_[copy] = child_[split];
  weight_[fresh] = 0;
  child_[fresh] = -1 - value;
  child_[split] = copy;
  parent_[copy] = parent_[fresh] = split;
  if (split == 0) weight_[0] = kPinnedRootWeight;
  nodes_ += 2;
  ++leaves_;
  Place(copy);
  Place(fresh);
  Update(value);
}

int GrowingTree::Decode(BitReader& bits) const {
  int node = 0;
  while (!IsLeaf(node)) {
    bits.Ensure(1);
    node = child_[node] + (bits.Take(1) == 1 ? 0 : 1);
  }
  return ValueAt(node);
}

void GrowingTree::Update(int value) {
  if (updates_ == kRebuildCount) Rebuild();
  int node = leafOf_[value];
  while (node != 0) {
    // Move to the heaviest end of the equal-weight run before growing.
    int first = node;
    while (first > 1 && weight_[first - 1] == weight_[node]) --first;
    if (first != node) {
      std::swap(child_[node], child_[first]);
      Place(node);
      Place(first);
      node = first;
    }
    ++weight_[node];
    node = parent_[node];
  }
  ++updates_;
}

void GrowingTree::Rebuild() {
  // The same halving as the character tree, mirrored: work lightest first,
  // then turn the result around.
  const int n = nodes_;
  std::vector<std::uint32_t> w;
  std::vector<int> c;  // lightest-first: lighter child's index, or -1 - value
  for (int node = n - 1; node >= 0; --node) {
    if (IsLeaf(node)) {
      w.push_back((weight_[node] + 1) / 2);
      c.push_back(child_[node]);
    }
  }
  const int leaves = static_cast<int>(w.size());
  w.resize(static_cast<std::size_t>(n));
  c.resize(static_cast<std::size_t>(n));
  for (int j = leaves, first = 0; j < n; ++j, first += 2) {
    const std::uint32_t sum = w[first] + w[first + 1];
    int at = j;
    while (at > 0 && w[at - 1] > sum) --at;
    std::copy_backward(w.begin() + at, w.begin() + j, w.begin() + j + 1);
    std::copy_backward(c.begin() + at, c.begin() + j, c.begin() + j + 1);
    w[at] = sum;
    c[at] = first;
  }
  for (int i = 0; i < n; ++i) {
    const int node = n - 1 - i;
    weight_[node] = w[i];
    // Lightest-first children (k, k+1) land at (n-1-k, n-2-k): the heavier
    // one, k+1, comes first.
    child_[node] = c[i] < 0 ? c[i] : n - 2 - c[i];
  }
  for (int node = 0; node < n; ++node) Place(node);
  updates_ = weight_[0];
  if (n > 1) weight_[0] = kPinnedRootWeight;
}

}  // namespace lha
