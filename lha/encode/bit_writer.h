// Most-significant-bit-first bit packing, the order every -lh?- stream uses.
#pragma once

#include <cstdint>
#include <vector>

namespace lha {

class BitWriter {
 public:
  explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

  // Appends the low `count` bits of `value` (count <= 32), highest first.
  void Put(std::uint32_t value, int count) {
    if (count == 0) return;
    accumulator_ = (accumulator_ << count) | (value & ((std::uint64_t{1} << count) - 1));
    pending_ += count;
    while (pending_ >= 8) {
      pending_ -= 8;
      out_.push_back(static_cast<std::uint8_t>(accumulator_ >> pending_));
    }
  }

  // Pads the last byte with zero bits, as LHA writers do.
  void FlushToByte() {
    if (pending_ > 0) Put(0, 8 - pending_);
  }

 private:
  std::vector<std::uint8_t>& out_;
  std::uint64_t accumulator_ = 0;
  int pending_ = 0;  // bits in accumulator_ not yet written out
};

}  // namespace lha
