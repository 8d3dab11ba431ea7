// MSB-first bit reader shared by every bit-oriented method.
//
// Bits are kept left-aligned in a 64-bit word and topped up eight bytes at a
// time, so a decoder refills once per symbol instead of once per bit. Past the
// end of the packed data it supplies zero bits, as the original tools did,
// but only for a few bytes: a stream that needs more than that is truncated.
//
// The reader is a small value: hot loops copy it into a local and copy it
// back, which lets the compiler keep the bit buffer in registers even though
// the loop stores bytes through plain pointers.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "lha/decode/decoder.h"

namespace lha {

// Owns the packed bytes fetched so far from the ByteSource.
class PackedInput {
 public:
  explicit PackedInput(ByteSource& source);

  // Replaces the buffer contents with the next bytes of the source.
  // Returns the number of bytes now buffered (0 at the end of the source).
  std::size_t Fetch();
  const std::uint8_t* data() const { return buffer_.get(); }

  // Zero bytes supplied beyond the end of the source so far.
  std::size_t padding() const { return padding_; }
  void AddPadding() { ++padding_; }

 private:
  ByteSource& source_;
  // Filled before it is read, so never cleared: one archive of many small
  // entries would otherwise clear 64 KiB per entry.
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t padding_ = 0;
};

class BitReader {
 public:
  // Bits guaranteed to be buffered after Refill().
  static constexpr int kRefillBits = 56;

  explicit BitReader(PackedInput& input) : input_(&input) {}

  // Makes at least kRefillBits bits available.
  void Refill() {
    if (end_ - next_ >= 8) {
      // Loading a whole word and advancing by whole bytes leaves the low bits
      // holding the start of the next byte, which the next load ORs in again
      // unchanged.
      std::uint64_t word;
      std::memcpy(&word, next_, 8);
      bits_ |= ToBigEndian(word) >> count_;
      next_ += (63 - count_) >> 3;
      count_ |= 56;
    } else {
      *this = RefillSlowly(*this);
    }
  }

  void Ensure(int n) {
    if (count_ < n) Refill();
  }

  // The next n bits (1 ≤ n ≤ 32) without consuming them; needs n buffered.
  std::uint32_t Peek(int n) const { return static_cast<std::uint32_t>(bits_ >> (64 - n)); }
  void Skip(int n) {
    bits_ <<= n;
    count_ -= n;
  }

  // n bits (0 ≤ n ≤ 32) that are already buffered. Two shifts instead of
  // a test for n == 0: hot loops take a data-dependent count of bits.
  std::uint32_t Take(int n) {
    const auto v = static_cast<std::uint32_t>((bits_ >> 1) >> (63 - n));
    Skip(n);
    return v;
  }

  // n bits (0 ≤ n ≤ 32), refilling as needed.
  std::uint32_t Read(int n) {
    Ensure(n);
    return Take(n);
  }

  // Throws if the bits consumed so far reach further past the end of the
  // packed data than a correct stream can.
  void CheckOverrun() const;

 private:
  static std::uint64_t ToBigEndian(std::uint64_t v) {
    if constexpr (std::endian::native == std::endian::little) {
      return __builtin_bswap64(v);
    } else {
      return v;
    }
  }
  static BitReader RefillSlowly(BitReader reader);

  PackedInput* input_;
  const std::uint8_t* next_ = nullptr;
  const std::uint8_t* end_ = nullptr;
  std::uint64_t bits_ = 0;
  int count_ = 0;
};

}  // namespace lha
