#include "lha/encode/block_writer.h"

#include <array>
#include <bit>
#include <vector>

#include "lha/encode/huffman_code.h"

namespace lha {
namespace {

constexpr int kCodeSymbols = 510;    // NC
constexpr int kLengthSymbols = 19;   // NT
constexpr int kLengthCountBits = 5;  // TBIT
constexpr int kCodeCountBits = 9;    // CBIT
// After the third length of the T tree, a 2-bit count skips up to three zeros.
constexpr int kTreeSkipAfter = 3;

int PositionSymbol(std::uint32_t offset) { return std::bit_width(offset); }

int UsedCount(const std::vector<std::uint8_t>& lengths) {
  int used = 0;
  for (auto len : lengths) used += len != 0;
  return used;
}

int TrimmedCount(const std::vector<std::uint8_t>& lengths) {
  int n = static_cast<int>(lengths.size());
  while (n > 0 && lengths[n - 1] == 0) --n;
  return n;
}

// libarchive refuses a C or T tree sent in the one-symbol form, so a lone
// symbol is sent with a partner instead: two 1-bit codes, a complete code.
void PairLoneSymbol(std::vector<std::uint8_t>& lengths) {
  if (UsedCount(lengths) != 1) return;
  const bool loneIsZero = lengths[0] != 0;
  lengths[loneIsZero ? 1 : 0] = 1;
}

// Lengths of the T and P trees: 0-6 in three bits, longer ones as 7 plus
// that many extra 1 bits and a closing 0.
void PutShortTreeLength(BitWriter& bits, int len) {
  if (len < 7) {
    bits.Put(len, 3);
    return;
  }
  const int ones = len - 7;
  bits.Put(7, 3);
  bits.Put(((1u << ones) - 1) << 1, ones + 1);
}

// Sends a T or P tree. A tree with no or one used symbol goes in the
// one-symbol form (count 0, then the symbol), which every reader accepts for
// the P tree.
void PutShortTree(BitWriter& bits, const std::vector<std::uint8_t>& lengths, int countBits,
                  int skipAfter) {
  if (UsedCount(lengths) <= 1) {
    int symbol = 0;
    for (std::size_t s = 0; s < lengths.size(); ++s) {
      if (lengths[s] != 0) symbol = static_cast<int>(s);
    }
    bits.Put(0, countBits);
    bits.Put(symbol, countBits);
    return;
  }
  const int n = TrimmedCount(lengths);
  bits.Put(n, countBits);
  for (int i = 0; i < n;) {
    PutShortTreeLength(bits, lengths[i]);
    ++i;
    if (i == skipAfter) {
      int zeros = 0;
      while (zeros < 3 && i + zeros < n && lengths[i + zeros] == 0) ++zeros;
      bits.Put(zeros, 2);
      i += zeros;
    }
  }
}

// The C tree's lengths as T symbols: 0 = one zero, 1 + 4 bits = 3-18
// zeros, 2 + 9 bits = 20 or more zeros, 3-18 = a length of 1-16.
struct LengthItem {
  std::uint8_t symbol;
  std::uint16_t extra;
};

std::vector<LengthItem> CodeLengthItems(const std::vector<std::uint8_t>& codeLengths, int n) {
  std::vector<LengthItem> items;
  for (int i = 0; i < n;) {
    if (codeLengths[i] != 0) {
      items.push_back({static_cast<std::uint8_t>(codeLengths[i] + 2), 0});
      ++i;
      continue;
    }
    int run = 0;
    while (i + run < n && codeLengths[i + run] == 0) ++run;
    i += run;
    if (run <= 2) {
      for (int k = 0; k < run; ++k) items.push_back({0, 0});
    } else if (run <= 18) {
      items.push_back({1, static_cast<std::uint16_t>(run - 3)});
    } else if (run == 19) {
      items.push_back({0, 0});
      items.push_back({1, 15});
    } else {
      items.push_back({2, static_cast<std::uint16_t>(run - 20)});
    }
  }
  return items;
}

void PutCodeTree(BitWriter& bits, const std::vector<std::uint8_t>& codeLengths) {
  const int n = TrimmedCount(codeLengths);
  const std::vector<LengthItem> items = CodeLengthItems(codeLengths, n);
  std::array<std::uint32_t, kLengthSymbols> freq{};
  for (const auto& item : items) ++freq[item.symbol];
  std::vector<std::uint8_t> treeLengths = BuildCodeLengths(freq);
  PairLoneSymbol(treeLengths);
  const std::vector<std::uint16_t> treeCodes = CanonicalCodes(treeLengths);

  PutShortTree(bits, treeLengths, kLengthCountBits, kTreeSkipAfter);
  bits.Put(n, kCodeCountBits);
  for (const auto& item : items) {
    bits.Put(treeCodes[item.symbol], treeLengths[item.symbol]);
    if (item.symbol == 1) bits.Put(item.extra, 4);
    if (item.symbol == 2) bits.Put(item.extra, 9);
  }
}

}  // namespace

void WriteBlock(std::span<const Token> tokens, PositionCoding positions, BitWriter& bits) {
  std::array<std::uint32_t, kCodeSymbols> codeFreq{};
  std::vector<std::uint32_t> positionFreq(positions.symbols, 0);
  for (const Token& t : tokens) {
    ++codeFreq[t.code];
    if (t.code >= 256) ++positionFreq[PositionSymbol(t.offset)];
  }
  std::vector<std::uint8_t> codeLengths = BuildCodeLengths(codeFreq);
  PairLoneSymbol(codeLengths);
  const std::vector<std::uint8_t> positionLengths = BuildCodeLengths(positionFreq);
  const std::vector<std::uint16_t> codes = CanonicalCodes(codeLengths);
  const std::vector<std::uint16_t> positionCodes = CanonicalCodes(positionLengths);
  // A lone position symbol is sent in the one-symbol form and costs 0 bits.
  const bool singlePosition = UsedCount(positionLengths) <= 1;

  bits.Put(static_cast<std::uint32_t>(tokens.size()), 16);
  PutCodeTree(bits, codeLengths);
  PutShortTree(bits, positionLengths, positions.countBits, /*skipAfter=*/-1);

  for (const Token& t : tokens) {
    bits.Put(codes[t.code], codeLengths[t.code]);
    if (t.code < 256) continue;
    // The position's code and its extra bits (at most 16 + 15) go together.
    const int p = PositionSymbol(t.offset);
    const int extra = p >= 2 ? p - 1 : 0;
    const std::uint32_t extraBits = t.offset & ((1u << extra) - 1);
    if (singlePosition) {
      bits.Put(extraBits, extra);
    } else {
      bits.Put((std::uint32_t{positionCodes[p]} << extra) | extraBits, positionLengths[p] + extra);
    }
  }
}

}  // namespace lha
