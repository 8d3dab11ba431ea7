// Most-significant-bit-first bit packing, the order every -lh?- stream uses.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace lha {

class BitWriter {
 public:
  // Appends the low `count` bits of `value` (count <= 32), highest first.
  void Put(std::uint32_t value, int count) {
    accumulator_ = (accumulator_ << count) | (value & ((std::uint64_t{1} << count) - 1));
    pending_ += count;
    // Whole 32-bit words go out at once; fewer bits wait in the accumulator.
    if (pending_ >= 32) {
      pending_ -= 32;
      Store32(static_cast<std::uint32_t>(accumulator_ >> pending_));
    }
  }

  // Pads the last byte with zero bits, as LHA writers do, and makes every
  // bit available in bytes().
  void FlushToByte() {
    if (pending_ % 8 != 0) Put(0, 8 - pending_ % 8);
    while (pending_ > 0) {
      pending_ -= 8;
      Room(1);
      buffer_[used_++] = static_cast<std::uint8_t>(accumulator_ >> pending_);
    }
  }

  // Whole bytes written so far and not yet taken; up to 31 bits may wait.
  std::span<const std::uint8_t> bytes() const { return {buffer_.data(), used_}; }
  void TakeBytes() { used_ = 0; }

 private:
  void Room(std::size_t n) {
    if (used_ + n > buffer_.size()) buffer_.resize(std::max<std::size_t>(4096, 2 * (used_ + n)));
  }
  void Store32(std::uint32_t word) {
    Room(4);
    const std::uint8_t bytes[4] = {
        static_cast<std::uint8_t>(word >> 24), static_cast<std::uint8_t>(word >> 16),
        static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)};
    std::memcpy(buffer_.data() + used_, bytes, 4);
    used_ += 4;
  }

  std::vector<std::uint8_t> buffer_;
  std::size_t used_ = 0;
  std::uint64_t accumulator_ = 0;
  int pending_ = 0;  // bits in accumulator_ not yet stored
};

}  // namespace lha
