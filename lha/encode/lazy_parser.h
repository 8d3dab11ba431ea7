// Lazy matching over a stretch of input: a match found at one position is
// emitted only if the next position does not start a longer one.
#pragma once

#include <algorithm>
#include <cstdint>

#include "lha/encode/block_writer.h"
#include "lha/encode/match_finder.h"

namespace lha {

class LazyParser {
 public:
  explicit LazyParser(std::uint32_t window)
      : finder_(window),
        effort_{window <= kShortWindow ? kShortWindowChain : 256,
                /*goodLength=*/32, /*niceLength=*/kMaxMatch} {}

  // Records positions [from, to) as history, without parsing them. `at(pos)`
  // gives a position's bytes; eight must be readable from each.
  template <typename At>
  void Prime(At at, std::uint32_t from, std::uint32_t to) {
    for (std::uint32_t q = from; q < to; ++q) finder_.Insert(q, at(q));
  }

  // Parses from `pos` up to `stop`; no match reaches past `limit` (>= stop),
  // and the bytes up to `limit`, and eight more, are readable through `at`.
  // `emit(Token)` takes each code and returns false to stop parsing at once.
  template <typename At, typename Emit>
  void Parse(At at, std::uint32_t& pos, std::uint32_t stop, std::uint32_t limit, Emit emit) {
    while (pos < stop) {
      const std::uint32_t avail = limit - pos;
      const std::uint8_t* cur = at(pos);
      const int maxLength = static_cast<int>(std::min<std::uint32_t>(kMaxMatch, avail));
      Match found;
      if (avail >= kMinMatch) {
        const Candidates candidates = finder_.Insert(pos, cur);
        if (pendingLength_ < kMaxLazy && (candidates.chain != 0 || candidates.nearest3 != 0)) {
          found = finder_.Longest(cur, pos, candidates, maxLength,
                                  std::max(pendingLength_, kMinMatch - 1), effort_);
          if (found.length == kMinMatch && found.distance > kTooFarForThree) found = {};
        }
      }
      if (pendingLength_ >= kMinMatch && found.length <= pendingLength_) {
        const std::uint32_t matchEnd = pos - 1 + pendingLength_;
        const Token match{static_cast<std::uint16_t>(pendingLength_ + 256 - kMinMatch),
                          static_cast<std::uint16_t>(pendingDistance_ - 1)};
        for (std::uint32_t q = pos + 1; q < matchEnd; ++q) {
          if (limit - q >= kMinMatch) finder_.Insert(q, at(q));
        }
        pos = matchEnd;
        pendingLength_ = 0;
        literalPending_ = false;
        if (!emit(match)) return;
        continue;
      }
      const bool hadLiteral = literalPending_;
      literalPending_ = true;
      pendingLength_ = found.length;
      pendingDistance_ = found.distance;
      ++pos;
      if (hadLiteral && !emit(Token{cur[-1], 0})) return;
    }
  }

  // At the end of a stretch (pos == limit): emits the byte held back for the
  // lazy check, and starts the next stretch afresh.
  template <typename At, typename Emit>
  void Close(At at, std::uint32_t pos, Emit emit) {
    if (literalPending_) emit(Token{at(pos)[-1], 0});
    literalPending_ = false;
    pendingLength_ = 0;
  }

 private:
  // A three-byte match this far back costs more bits than three literals.
  static constexpr std::uint32_t kTooFarForThree = 8192;
  // Once the pending match is this long, don't look for a longer one at the
  // next byte.
  static constexpr int kMaxLazy = 128;
  // In a window this short, chains past this many candidates hardly ever
  // hold a better match (measured: the 20 MiB text packs to the same
  // bytes, structured binaries 0.07% larger) but cost much time on data
  // with long runs of the same few words.
  static constexpr std::uint32_t kShortWindow = 8192;
  static constexpr int kShortWindowChain = 64;

  MatchFinder finder_;
  const SearchEffort effort_;
  int pendingLength_ = 0;  // match found at pos - 1, waiting for the lazy check
  std::uint32_t pendingDistance_ = 0;
  bool literalPending_ = false;  // byte at pos - 1 not yet emitted
};

}  // namespace lha
