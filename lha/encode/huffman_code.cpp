#include "lha/encode/huffman_code.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace lha {
namespace {

// Unlimited Huffman depths, indexed like `weights` (symbols sorted by
// falling frequency). Leaves taken from the back are in rising weight order
// and merged nodes are made in rising weight order, so two queues replace a
// heap; on equal weights a leaf goes first, and of two leaves or two merged
// nodes the older one, which keeps the result deterministic.
std::vector<int> HuffmanDepths(const std::vector<std::uint32_t>& weights) {
  const int leaves = static_cast<int>(weights.size());
  const int nodes = 2 * leaves - 1;
  std::vector<std::uint64_t> weight(nodes);
  std::vector<int> parent(nodes, -1);
  int nextLeaf = leaves - 1;  // lightest leaf not yet merged
  int nextMerged = leaves;    // oldest merged node not yet merged again
  auto takeLightest = [&](int made) {
    if (nextLeaf >= 0 && (nextMerged == made || weights[nextLeaf] <= weight[nextMerged])) {
      weight[nextLeaf] = weights[nextLeaf];
      return nextLeaf--;
    }
    return nextMerged++;
  };
  for (int made = leaves; made < nodes; ++made) {
    const int a = takeLightest(made);
    const int b = takeLightest(made);
    weight[made] = weight[a] + weight[b];
    parent[a] = parent[b] = made;
  }
  // Parents always have larger indices, so one backward pass gives depths.
  std::vector<int> depth(nodes, 0);
  for (int node = nodes - 2; node >= 0; --node) depth[node] = depth[parent[node]] + 1;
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
  std::array<std::uint32_t, kMaxCodeLength + 2> next{};
  for (auto len : lengths) ++next[len];
  // next[len] becomes the first code of that length.
  std::uint32_t code = 0;
  next[0] = 0;
  for (int len = 1; len <= kMaxCodeLength; ++len) {
    const std::uint32_t count = next[len];
    next[len] = code;
    code = (code + count) << 1;
  }
  std::vector<std::uint16_t> codes(lengths.size(), 0);
  for (std::size_t s = 0; s < lengths.size(); ++s) {
    if (lengths[s] != 0) codes[s] = static_cast<std::uint16_t>(next[lengths[s]]++);
  }
  return codes;
}

}  // namespace lha
