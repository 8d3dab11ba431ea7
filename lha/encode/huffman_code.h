// Length-limited Huffman codes in the canonical form of the -lh5- family.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace lha {

inline constexpr int kMaxCodeLength = 16;

// Code lengths for the given symbol frequencies: 0 for unused symbols, at
// most `limit` bits, and a complete code (Kraft sum exactly 1) whenever two
// or more symbols are used. A lone used symbol gets length 1; the caller
// decides how to send that case.
std::vector<std::uint8_t> BuildCodeLengths(std::span<const std::uint32_t> freq,
                                           int limit = kMaxCodeLength);

// Canonical codes for `lengths`: shorter codes first, equal lengths in
// symbol order, counting up from all zeros.
std::vector<std::uint16_t> CanonicalCodes(std::span<const std::uint8_t> lengths);

}  // namespace lha
