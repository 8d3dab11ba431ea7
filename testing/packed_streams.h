// Packed data made by hand, bit by bit, for decoder cases no encoder
// writes: single-symbol trees, streams that expand a millionfold, and
// bit patterns a test spells out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kobiki::testing {

// Bits written most significant first, as the LZH decoders read them.
class BitWriter {
 public:
  void Put(std::uint32_t value, int count);
  // The bytes so far, the last one padded with zero bits.
  std::string Finish();

 private:
  std::string out_;
  std::uint8_t current_ = 0;
  int filled_ = 0;
};

// A string of 0 and 1 (other characters ignored) packed most significant
// bit first, the last byte padded with zeros.
std::vector<std::uint8_t> PackBits(std::string_view bits);

// A -lh5-/-lh6-/-lh7-/-lhx- stream of `blocks` blocks of `codes` codes
// each, every tree holding one symbol, so that each code copies 256 bytes
// from distance 1 and takes no bits: the output is the ring's fill (blanks
// or zeros), 256 bytes a code. `positionBits` is the method's (4 for
// -lh5-, 5 for the others).
std::string SingleMatchBlocks(int blocks, std::uint16_t codes, int positionBits);

}  // namespace kobiki::testing
