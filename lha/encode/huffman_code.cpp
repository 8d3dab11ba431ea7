#include "lha/encode/huffman_code.h"

#include <algorithm>
#include <functional>
#include <numeric>
#include <queue>
#include <utility>

namespace lha {
namespace {

// Unlimited Huffman depths, indexed like `used` (symbols sorted by rising
// frequency). Ties are broken by node index, so the result is deterministic.
std::vector<int> HuffmanDepths(const std::vector<std::uint32_t>& weights) {
  const std::size_t leaves = weights.size();
  std::vector<std::uint64_t> weight(weights.begin(), weights.end());
  std::vector<int> parent(2 * leaves - 1, -1);
  using Item = std::pair<std::uint64_t, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
  for (std::size_t i = 0; i < leaves; ++i) queue.emplace(weight[i], static_cast<int>(i));
  while (queue.size() > 1) {
    const auto [w1, a] = queue.top();
    queue.pop();
    const auto [w2, b] = queue.top();
    queue.pop();
    const int node = static_cast<int>(weight.size());
    weight.push_back(w1 + w2);
    parent[a] = parent[b] = node;
    queue.emplace(w1 + w2, node);
  }
  // Parents always have larger indices, so one backward pass gives depths.
  std::vector<int> depth(weight.size(), 0);
  for (int node = static_cast<int>(weight.size()) - 2; node >= 0; --node) {
    depth[node] = depth[parent[node]] + 1;
  }
  depth.resize(leaves);
  return depth;
}

// Folds depths beyond `limit` back into a complete code. Clamping makes the
// Kraft sum too large; each round removes one leaf from the deepest level
// and splits a shallower leaf in two, lowering the sum by exactly one unit.
void LimitDepths(std::vector<int>& countAtLength, int limit) {
  const int deepest = static_cast<int>(countAtLength.size()) - 1;
  for (int len = deepest; len > limit; --len) {
    countAtLength[limit] += countAtLength[len];
    countAtLength[len] = 0;
  }
  std::uint64_t kraft = 0;
  for (int len = 1; len <= limit; ++len)
    kraft += static_cast<std::uint64_t>(countAtLength[len]) << (limit - len);
  const std::uint64_t full = std::uint64_t{1} << limit;
  while (kraft > full) {
    --countAtLength[limit];
    int len = limit - 1;
    while (countAtLength[len] == 0) --len;
    --countAtLength[len];
    countAtLength[len + 1] += 2;
    --kraft;
  }
}

}  // namespace

std::vector<std::uint8_t> BuildCodeLengths(std::span<const std::uint32_t> freq, int limit) {
  std::vector<std::uint8_t> lengths(freq.size(), 0);
  std::vector<int> used;
  for (std::size_t s = 0; s < freq.size(); ++s) {
    if (freq[s] > 0) used.push_back(static_cast<int>(s));
  }
  if (used.empty()) return lengths;
  if (used.size() == 1) {
    lengths[used[0]] = 1;
    return lengths;
  }
  // Most frequent first; equal frequencies in symbol order.
  std::stable_sort(used.begin(), used.end(), [&](int a, int b) { return freq[a] > freq[b]; });
  std::vector<std::uint32_t> weights;
  for (int s : used) weights.push_back(freq[s]);
  const std::vector<int> depth = HuffmanDepths(weights);

  std::vector<int> countAtLength(std::max(limit, *std::max_element(depth.begin(), depth.end())) + 1,
                                 0);
  for (int d : depth) ++countAtLength[d];
  LimitDepths(countAtLength, limit);

  // Hand the shortest lengths to the most frequent symbols.
  std::size_t next = 0;
  for (int len = 1; len <= limit; ++len) {
    for (int k = 0; k < countAtLength[len]; ++k)
      lengths[used[next++]] = static_cast<std::uint8_t>(len);
  }
  return lengths;
}

std::vector<std::uint16_t> CanonicalCodes(std::span<const std::uint8_t> lengths) {
  std::vector<std::uint16_t> codes(lengths.size(), 0);
  std::uint32_t code = 0;
  for (int len = 1; len <= kMaxCodeLength; ++len) {
    for (std::size_t s = 0; s < lengths.size(); ++s) {
      if (lengths[s] == len) codes[s] = static_cast<std::uint16_t>(code++);
    }
    code <<= 1;
  }
  return codes;
}

}  // namespace lha
