// Table-driven decoding of canonical Huffman codes (lengths ≤ 16).
//
// One lookup of `primaryBits` bits resolves every short code; longer codes go
// through a second, fixed-width table hanging off the primary entry. Codes
// that no symbol owns (an incomplete table) decode to an error instead of a
// symbol, so a hostile table can never yield an out-of-range value.
#pragma once

#include <cassert>
#include <cstdint>
#include <vector>

#include "lha/decode/common/bit_reader.h"

namespace lha {

class HuffmanTable {
 public:
  static constexpr int kMaxCodeLength = 16;

  HuffmanTable(int maxSymbols, int primaryBits);

  // From now on every symbol s decodes as values[s] (below 2^24) instead:
  // one lookup then yields what a symbol means, such as a match offset's
  // base and extra bits. `values` must outlive the table and cover
  // maxSymbols.
  void MapSymbols(const std::uint32_t* values) { values_ = values; }

  // Canonical codes from lengths[0..count); 0 means unused. Throws
  // DecodeError for a length above 16 or an over-subscribed set.
  void Build(const std::uint8_t* lengths, int count);
  // A code of no bits that always yields `symbol`. A symbol out of range
  // only fails once it is decoded: writers send a dummy symbol for trees
  // that a block never uses.
  void BuildSingle(int symbol);

  // The lookup itself, small enough to live in registers in a hot loop.
  // Valid until the next Build.
  class Lookup {
   public:
    // Decodes one symbol; at least 16 bits must be buffered. Hot loops
    // name the table's primary width as kPrimaryBits so that the shifts
    // become constants.
    template <int kPrimaryBits = 0>
    int Decode(BitReader& bits) const {
      const int primary = kPrimaryBits != 0 ? kPrimaryBits : primaryBits_;
      assert(primary == primaryBits_);
      std::uint32_t entry = entries_[bits.Peek(primary)];
      if (entry & (kLink | kInvalid)) entry = FollowLink(entry, bits.Peek(kMaxCodeLength));
      bits.Skip(static_cast<int>(entry & kLengthMask));
      return static_cast<int>(entry >> kSymbolShift);
    }

   private:
    friend class HuffmanTable;
    std::uint32_t FollowLink(std::uint32_t entry, std::uint32_t next16) const;

    const std::uint32_t* entries_;
    int primaryBits_;
  };

  Lookup lookup() const {
    Lookup l;
    l.entries_ = entries_.data();
    l.primaryBits_ = primaryBits_;
    return l;
  }

  int Decode(BitReader& bits) const { return lookup().Decode(bits); }

  // Decodes one symbol, refilling first when needed.
  int Read(BitReader& bits) const {
    bits.Ensure(kMaxCodeLength);
    return Decode(bits);
  }

 private:
  // Entry: code length in bits 0-4, flags in bits 5-6, and from bit 8 the
  // symbol, or for a link the offset of its second-level table. The length
  // sits lowest so that the hot path needs no shift to reach it.
  static constexpr std::uint32_t kLengthMask = 0x1F;
  static constexpr std::uint32_t kLink = 0x20;
  static constexpr std::uint32_t kInvalid = 0x40;
  static constexpr int kSymbolShift = 8;

  static std::uint32_t Entry(std::uint32_t symbol, std::uint32_t length) {
    return (symbol << kSymbolShift) | length;
  }
  std::uint32_t Value(int symbol) const {
    return values_ != nullptr ? values_[symbol] : static_cast<std::uint32_t>(symbol);
  }

  int maxSymbols_;
  int primaryBits_;
  int secondaryBits_;
  std::vector<std::uint32_t> entries_;
  const std::uint32_t* values_ = nullptr;
};

}  // namespace lha
