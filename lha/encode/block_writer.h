// One block of an -lh5-/-lh6-/-lh7- stream: its three Huffman trees, then
// its codes. Trees are built from this block's own statistics.
#pragma once

#include <cstdint>
#include <span>

#include "lha/encode/bit_writer.h"

namespace lha {

inline constexpr int kMinMatch = 3;
inline constexpr int kMaxMatch = 256;
inline constexpr int kMaxBlockCodes =
    65535;  // a count of 0 would be read differently by each reader

// A literal (code < 256) or a match (code = 253 + length, offset =
// distance - 1).
struct Token {
  std::uint16_t code;
  std::uint16_t offset;
};

struct PositionCoding {
  int symbols;    // NP: one position symbol per bit length of an offset
  int countBits;  // PBIT: width of the P tree's count field
};

void WriteBlock(std::span<const Token> tokens, PositionCoding positions, BitWriter& bits);

}  // namespace lha
