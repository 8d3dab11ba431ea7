#include "lha/encode/packable_watch.h"

#include <cmath>

namespace lha {
namespace {

// A piece is packable when its order-0 entropy is this far (bits per byte)
// below what evenly spread random bytes of that count show (whose
// estimate falls short of 8 by about 255 / (2 n ln 2)), a saving of about
// 2%.
constexpr double kEntropyMargin = 0.15;
// Or when this share of its places repeat four bytes from the window:
// random bytes almost never do.
constexpr double kRepeatShare = 0.01;
// A shorter tail cannot pay for much.
constexpr std::uint32_t kShortestJudged = 1024;

}  // namespace

PackableWatch::PackableWatch(std::uint32_t window)
    : window_(window), recent_(std::size_t{1} << kRecentBits, 0) {}

void PackableWatch::EndPiece() {
  if (seen_ >= kShortestJudged) {
    const double n = seen_;
    double bits = 0;  // n times the entropy
    for (std::uint32_t c : counts_) {
      if (c != 0) bits -= c * std::log2(c / n);
    }
    const double evenlySpread = 8 - 255 / (2 * n * std::log(2.0));
    if (bits / n < evenlySpread - kEntropyMargin || repeats_ >= kRepeatShare * n) {
      sawPackable_ = true;
    }
  }
  counts_.fill(0);
  seen_ = 0;
  repeats_ = 0;
}

}  // namespace lha
