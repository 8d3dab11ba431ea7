// Hash chains over the last window of input: for each position, the
// earlier positions that start with the same four bytes, newest first,
// plus the latest position that starts with the same three. Chaining on
// four bytes keeps chains free of the many places that match only three,
// and for a three-byte match the nearest one is the one worth having.
#pragma once

#include <cstdint>

#include "lha/encode/zeroed_array.h"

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

// Where to look for matches of one position.
struct Candidates {
  std::uint32_t chain = 0;     // position + 1 of the newest same-four-bytes position; 0 = none
  std::uint32_t nearest3 = 0;  // position + 1 of the newest same-three-bytes position; 0 = none
};

class MatchFinder {
 public:
  explicit MatchFinder(std::uint32_t window);

  // Records position `pos`, whose bytes start at `cur` (three must exist,
  // and a fourth be readable), and returns the earlier candidates for it.
  Candidates Insert(std::uint32_t pos, const std::uint8_t* cur);

  // The longest match longer than `beat` and at most `maxLength` bytes,
  // among `candidates`; length 0 when there is none. The
  // window's bytes before `cur`, and 8 bytes past cur + maxLength, must be
  // readable.
  Match Longest(const std::uint8_t* cur, std::uint32_t pos, Candidates candidates, int maxLength,
                int beat, const SearchEffort& effort) const;

 private:
  static constexpr int kHashBits = 16;

  std::uint32_t window_;
  // Heads hold position + 1, so 0 is none.
  ZeroedArray<std::uint32_t> head_;   // by four-byte hash
  ZeroedArray<std::uint32_t> head3_;  // by three-byte hash
  // By position modulo the window: how far back the chain goes on, 0 where
  // it ends. A step past 65535 would leave any window, so 16 bits do. The
  // one slot a new position overwrites belongs to the candidate exactly one
  // window back, whose next step would leave the window anyway.
  ZeroedArray<std::uint16_t> prev_;
};

}  // namespace lha
