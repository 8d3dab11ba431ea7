#include "lha/encode/match_finder.h"

#include <bit>
#include <cstring>

namespace lha {
namespace {

constexpr int kHash3Bits = 15;

std::uint32_t Load32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

std::uint16_t Load16(const std::uint8_t* p) {
  std::uint16_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

std::uint64_t Load64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

std::uint32_t Hash3(const std::uint8_t* p) {
  return ((Load32(p) & 0xFFFFFF) * 2654435761u) >> (32 - kHash3Bits);
}
std::uint32_t Hash4(const std::uint8_t* p, int bits) {
  return (Load32(p) * 2654435761u) >> (32 - bits);
}

// Bytes a and b have in common, up to `limit`; reads up to 7 bytes past it.
int CommonLength(const std::uint8_t* a, const std::uint8_t* b, int limit) {
  int n = 0;
  while (n < limit) {
    const std::uint64_t diff = Load64(a + n) ^ Load64(b + n);
    if (diff != 0) {
      n += std::countr_zero(diff) / 8;  // little-endian: the first differing byte
      return n < limit ? n : limit;
    }
    n += 8;
  }
  return limit;
}

// A farther match costs more extra bits for its distance. A longer one is
// taken only when the bytes it gains pay for that, at about this many bits
// per byte (a typical literal's cost).
constexpr int kBitsPerGainedByte = 6;

bool WorthTaking(int length, std::uint32_t distance, const Match& best) {
  if (length <= best.length) return false;
  if (best.length == 0) return true;
  const int extraBits = std::bit_width(distance - 1) - std::bit_width(best.distance - 1);
  return (length - best.length) * kBitsPerGainedByte >= extraBits;
}

}  // namespace

MatchFinder::MatchFinder(std::uint32_t window)
    : window_(window),
      head_(std::size_t{1} << kHashBits),
      head3_(std::size_t{1} << kHash3Bits),
      prev_(window) {}

Candidates MatchFinder::Insert(std::uint32_t pos, const std::uint8_t* cur) {
  Candidates found;
  std::uint32_t& slot = head_[Hash4(cur, kHashBits)];
  found.chain = slot;
  const std::uint32_t step = pos + 1 - slot;  // to the previous position, when slot != 0
  prev_[pos & (window_ - 1)] = slot != 0 && step <= 0xFFFF ? static_cast<std::uint16_t>(step) : 0;
  slot = pos + 1;
  std::uint32_t& slot3 = head3_[Hash3(cur)];
  found.nearest3 = slot3;
  slot3 = pos + 1;
  return found;
}

Match MatchFinder::Longest(const std::uint8_t* cur, std::uint32_t pos, Candidates candidates,
                           int maxLength, int beat, const SearchEffort& effort) const {
  Match best;
  int bestLength = beat;
  if (candidates.nearest3 != 0 && beat < 3 && maxLength >= 3) {
    const std::uint32_t distance = pos - (candidates.nearest3 - 1);
    const std::uint8_t* match = cur - distance;
    if (distance != 0 && distance <= window_ && match[0] == cur[0] && match[1] == cur[1] &&
        match[2] == cur[2]) {
      bestLength = CommonLength(cur, match, maxLength);
      best = {bestLength, distance};
    }
  }
  if (candidates.chain == 0) return best;
  std::uint32_t candidate = candidates.chain - 1;
  bool more = true;
  int budget = beat >= effort.goodLength ? effort.maxChain / 4 : effort.maxChain;
  const std::uint16_t* const prev = prev_.data();
  const std::uint32_t prevMask = window_ - 1;
  const std::uint32_t window = window_;
  while (more && budget-- > 0 && bestLength < maxLength) {
    const std::uint32_t distance = pos - candidate;
    if (distance - 1 >= window) break;  // 0 or beyond the window
    // The next link is fetched before the comparison's outcome is known, so
    // a mispredicted rejection does not also wait for it.
    const std::uint16_t step = prev[candidate & prevMask];
    more = step != 0;
    candidate -= step;
    const std::uint8_t* match = cur - distance;
    // Almost every candidate fails on the byte that would make it longer.
    if (match[bestLength] != cur[bestLength]) continue;
    if (Load16(match) != Load16(cur)) continue;
    const int length = CommonLength(cur, match, maxLength);
    if (length > bestLength && WorthTaking(length, distance, best)) {
      bestLength = length;
      best = {length, distance};
      if (length >= effort.niceLength) break;
    }
  }
  return best;
}

}  // namespace lha
