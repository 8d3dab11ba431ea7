/*
 * Builds two-level lookup tables for canonical Huffman codes and resolves links during decoding.
 * Build counts codes per length, rejects over-subscribed sets, derives each length's first code,
 * and fills primary entries for short codes. A longer code gets a secondary table, shared by every
 * code with the same primary prefix. Each entry packs a value (or a table offset), the code length
 * and the flags.
 */
#include "lha/decode/common/huffman_table.h"

#include <algorithm>

namespace lha {

HuffmanTable::HuffmanTable(int maxSymbols, int primaryBits)
    : maxSymbols_(maxSymbols),
      primaryBits_(primaryBits),
      secondaryBits_(kMaxCodeLength - primaryBits) {
  // Worst case: every symbol's code needs its own second-level table.
  entries_.reserve((std::size_t{1} << primaryBits_) +
                   (static_cast<std::size_t>(maxSymbols) << secondaryBits_));
  // An unbuilt table decodes every code as symbol 0.
  BuildSingle(0);
}

void HuffmanTable::BuildSingle(int symbol) {
  const bool valid = symbol >= 0 && symbol < maxSymbols_;
  // An out-of-range symbol makes every entry invalid, so only decoding it fails.
  entries_.assign(std::size_t{1} << primaryBits_, valid ? Entry(Value(symbol), 0) : kInvalid);
}

void HuffmanTable::Build(const std::uint8_t* lengths, int count) {
  if (count > maxSymbols_) throw DecodeError("A Huffman table has too many symbols.");

  int perLength[kMaxCodeLength + 1] = {};
  int longest = 0;
  for (int s = 0; s < count; ++s) {
    if (lengths[s] > kMaxCodeLength) throw DecodeError("A Huffman code is longer than 16 bits.");
    ++perLength[lengths[s]];
    longest = std::max<int>(longest, lengths[s]);
  }
  // Zero lengths are counted above but take no codes.
  perLength[0] = 0;

  // Kraft check: more codes than a length can hold means no prefix code.
  std::int64_t room = 1;
  for (int len = 1; len <= kMaxCodeLength; ++len) {
    // Doubling the room per length tracks the free codes. Lengths {1,2,2} go 1, then 1, then 0,
    // which is a complete code.
    room = room * 2 - perLength[len];
    if (room < 0) throw DecodeError("A Huffman table is over-subscribed.");
  }

  std::uint32_t nextCode[kMaxCodeLength + 1] = {};
  std::uint32_t code = 0;
  for (int len = 1; len <= kMaxCodeLength; ++len) {
    // Each length starts after the previous length's codes, doubled. Lengths {1,2,2} give the
    // codes 0, 10 and 11.
    code = (code + perLength[len - 1]) << 1;
    nextCode[len] = code;
  }

  const std::size_t primarySize = std::size_t{1} << primaryBits_;
  const std::size_t secondarySize = std::size_t{1} << secondaryBits_;
  // A complete code without second-level tables covers every primary
  // entry itself; clearing them first would double the cost of a block's
  // tables, which small entries pay once each.
  if (room == 0 && longest <= primaryBits_) {
    entries_.resize(primarySize);
  } else {
    entries_.assign(primarySize, kInvalid);
  }

  for (int s = 0; s < count; ++s) {
    const int len = lengths[s];
    if (len == 0) continue;
    const std::uint32_t c = nextCode[len]++;
    const std::uint32_t entry = Entry(Value(s), static_cast<std::uint32_t>(len));
    if (len <= primaryBits_) {
      // The code is left-aligned to primaryBits and fills every entry that starts with it. With 8
      // primary bits, code 10 of length 2 fills entries 128 to 191.
      const std::size_t first = std::size_t{c} << (primaryBits_ - len);
      std::fill_n(entries_.begin() + first, std::size_t{1} << (primaryBits_ - len), entry);
      continue;
    }
    // A secondary table is created on the first long code with this prefix and appended after the
    // primary entries. The constructor reserved room for the worst case.
    const std::size_t prefix = c >> (len - primaryBits_);
    if (!(entries_[prefix] & kLink)) {
      const std::size_t offset = entries_.size();
      entries_.resize(offset + secondarySize, kInvalid);
      entries_[prefix] = Entry(static_cast<std::uint32_t>(offset), 0) | kLink;
    }
    const std::size_t base = entries_[prefix] >> kSymbolShift;
    const std::uint32_t low = c & ((1u << (len - primaryBits_)) - 1);
    // The bits after the prefix are left-aligned to the secondary width, and the code fills every
    // slot that starts with them.
    const std::size_t first = std::size_t{low} << (kMaxCodeLength - len);
    std::fill_n(entries_.begin() + base + first, std::size_t{1} << (kMaxCodeLength - len), entry);
  }
}

std::uint32_t HuffmanTable::Lookup::FollowLink(std::uint32_t entry, std::uint32_t next16) const {
  if (entry & kLink) {
    // The low secondaryBits of the next 16 bits index the linked table.
    const std::uint32_t low = next16 & ((1u << (kMaxCodeLength - primaryBits_)) - 1);
    entry = entries_[(entry >> kSymbolShift) + low];
  }
  // This catches invalid entries from both levels.
  if (entry & kInvalid)
    throw DecodeError("The packed data holds a code its table does not define.");
  return entry;
}

}  // namespace lha
