// The three code trees at the head of every -lh4- … -lhx- block (and of
// LHARK's -lh7-): the T tree that codes the C tree's lengths, the C tree
// (literals and match lengths) and the P tree (offset bit lengths).
#pragma once

#include "lha/decode/common/bit_reader.h"
#include "lha/decode/common/huffman_table.h"

namespace lha {

// Reads a T- or P-style tree: a count of `countBits` bits, then 3-bit lengths
// with a unary extension. After `skipAfter` lengths (0 = never) a 2-bit
// count of zero lengths follows.
void ReadLengthCodedTree(BitReader& bits, HuffmanTable& table, int countBits, int maxSymbols,
                         int skipAfter);

// Reads the C tree, whose lengths are coded with the T tree.
void ReadCodeTree(BitReader& bits, HuffmanTable& table, const HuffmanTable& lengthTree,
                  int maxSymbols);

}  // namespace lha
