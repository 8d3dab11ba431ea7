/*
 * Reads the length headers of a block's code trees and builds a HuffmanTable from each.
 * ReadLengthCodedTree reads lengths directly from the bits, while ReadCodeTree decodes each length
 * through a length tree that must already be built. Both read a symbol count first; a count of
 * zero instead names the one symbol every code yields.
 */
#include "lha/decode/common/block_trees.h"

#include <cstdint>

namespace lha {
namespace {

constexpr int kCodeCountBits = 9;
constexpr int kMaxLengthCodedSymbols = 64;
constexpr int kMaxCodeSymbols = 510;

// A 3-bit value of 7 grows by one for each following 1 bit, up to a 0 bit. For example, 111
// followed by 110 gives 9.
int ReadCodeLength(BitReader& bits) {
  int length = static_cast<int>(bits.Read(3));
  if (length == 7) {
    while (bits.Read(1) == 1) {
      if (++length > HuffmanTable::kMaxCodeLength) {
        throw DecodeError("A Huffman code is longer than 16 bits.");
      }
    }
  }
  return length;
}

}  // namespace

void ReadLengthCodedTree(BitReader& bits, HuffmanTable& table, int countBits, int maxSymbols,
                         int skipAfter) {
  const int count = static_cast<int>(bits.Read(countBits));
  if (count == 0) {
    table.BuildSingle(static_cast<int>(bits.Read(countBits)));
    return;
  }
  if (count > maxSymbols) throw DecodeError("A code tree has too many symbols.");

  // The zero skip may run up to three entries past the count.
  std::uint8_t lengths[kMaxLengthCodedSymbols + 3] = {};
  int i = 0;
  while (i < count) {
    lengths[i++] = static_cast<std::uint8_t>(ReadCodeLength(bits));
    // The length array is zero-filled, so skipped entries stay unused. A skipAfter of 0 never
    // matches here, because i is at least 1 by this point.
    if (i == skipAfter) i += static_cast<int>(bits.Read(2));
  }
  table.Build(lengths, count);
}

void ReadCodeTree(BitReader& bits, HuffmanTable& table, const HuffmanTable& lengthTree,
                  int maxSymbols) {
  const int count = static_cast<int>(bits.Read(kCodeCountBits));
  if (count == 0) {
    table.BuildSingle(static_cast<int>(bits.Read(kCodeCountBits)));
    return;
  }
  if (count > maxSymbols) throw DecodeError("A code tree has too many symbols.");

  std::uint8_t lengths[kMaxCodeSymbols] = {};
  int i = 0;
  while (i < count) {
    bits.Ensure(HuffmanTable::kMaxCodeLength);
    const int t = lengthTree.Decode(bits);
    // Length-tree symbols of 3 and up mean length t - 2. Symbol 0 is one zero, symbol 1 is 3 to 18
    // zeros, and symbol 2 is 20 to 531 zeros.
    if (t >= 3) {
      lengths[i++] = static_cast<std::uint8_t>(t - 2);
      continue;
    }
    int zeros = 1;
    if (t == 1) zeros = static_cast<int>(bits.Read(4)) + 3;
    if (t == 2) zeros = static_cast<int>(bits.Read(9)) + 20;
    // A run of zeros must end within the count.
    if (zeros > count - i) throw DecodeError("A code tree's lengths run past its count.");
    i += zeros;  // lengths[] starts zeroed
  }
  table.Build(lengths, count);
}

}  // namespace lha
