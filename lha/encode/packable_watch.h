// Watches input the encoder has given up on (it did not get any smaller)
// for a stretch that would pack after all: bytes far from evenly spread,
// or repeats within the window. Much cheaper than packing, so a file of
// already-compressed data costs little more than reading it.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace lha {

class PackableWatch {
 public:
  explicit PackableWatch(std::uint32_t window);

  // Looks at the byte at stream position `pos`, whose bytes start at `cur`;
  // positions come one by one, in order. The window's bytes before `cur`
  // and three after it must be readable.
  void Look(std::uint32_t pos, const std::uint8_t* cur) {
    ++counts_[cur[0]];
    std::uint32_t word;
    std::memcpy(&word, cur, sizeof word);
    std::uint32_t& slot = recent_[(word * 2654435761u) >> (32 - kRecentBits)];
    const std::uint32_t distance = pos + 1 - slot;
    if (slot != 0 && distance <= window_) {
      std::uint32_t earlier;
      std::memcpy(&earlier, cur - distance, sizeof earlier);
      repeats_ += earlier == word;
    }
    slot = pos + 1;
    if (++seen_ == kPiece) EndPiece();
  }

  // Judges the last, partial piece; call once, after the last Look.
  void Finish() { EndPiece(); }

  bool sawPackable() const { return sawPackable_; }

 private:
  static constexpr int kRecentBits = 12;
  static constexpr std::uint32_t kPiece = 16384;

  void EndPiece();

  std::uint32_t window_;
  std::vector<std::uint32_t> recent_;  // position + 1 of the last place with each hash
  std::array<std::uint32_t, 256> counts_{};
  std::uint32_t seen_ = 0;     // bytes of this piece so far
  std::uint32_t repeats_ = 0;  // of them, places whose four bytes recur within the window
  bool sawPackable_ = false;
};

}  // namespace lha
