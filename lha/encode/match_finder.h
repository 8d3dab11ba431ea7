// Hash chains over the last window of input: for each position, the
// earlier positions that start with the same three bytes, newest first.
#pragma once

#include <cstdint>
#include <vector>

namespace lha {

struct Match {
  int length = 0;
  std::uint32_t distance = 0;
};

struct SearchEffort {
  int maxChain;    // candidates examined per search
  int goodLength;  // once the match to beat is this long, search a quarter as far
  int niceLength;  // stop searching at a match this long
};

class MatchFinder {
 public:
  explicit MatchFinder(std::uint32_t window);

  // Records position `pos`, whose bytes start at `cur` (three must exist),
  // and returns the chain of earlier candidates for it.
  std::uint32_t Insert(std::uint32_t pos, const std::uint8_t* cur);

  // The longest match longer than `beat` and at most `maxLength` bytes,
  // among the candidates of `chain`; length 0 when there is none. The
  // window's bytes before `cur`, and 8 bytes past cur + maxLength, must be
  // readable.
  Match Longest(const std::uint8_t* cur, std::uint32_t pos, std::uint32_t chain, int maxLength, int beat,
                const SearchEffort& effort) const;

 private:
  static constexpr int kHashBits = 16;

  std::uint32_t window_;
  std::uint32_t prevMask_;
  // Entries hold position + 1, so 0 ends a chain.
  std::vector<std::uint32_t> head_;
  std::vector<std::uint32_t> prev_;
};

}  // namespace lha
