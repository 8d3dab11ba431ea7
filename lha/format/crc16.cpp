#include "lha/format/crc16.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define KOBIKI_CRC16_CLMUL 1
#endif

namespace lha {
namespace {

// Slicing by eight: table k advances the CRC over one byte followed by k
// zero bytes, so eight bytes fold in with eight independent lookups instead
// of a chain of eight dependent ones. Extraction checks every byte it
// writes, so this runs as often as the decoders do.
using Tables = std::array<std::array<std::uint16_t, 256>, 8>;

constexpr Tables MakeTables() {
  Tables tables{};
  for (unsigned i = 0; i < 256; ++i) {
    std::uint16_t value = static_cast<std::uint16_t>(i);
    for (int bit = 0; bit < 8; ++bit) {
      value = (value & 1) ? static_cast<std::uint16_t>((value >> 1) ^ 0xA001) : (value >> 1);
    }
    tables[0][i] = value;
  }
  for (std::size_t k = 1; k < 8; ++k) {
    for (unsigned i = 0; i < 256; ++i) {
      const std::uint16_t prev = tables[k - 1][i];
      tables[k][i] = static_cast<std::uint16_t>((prev >> 8) ^ tables[0][prev & 0xFF]);
    }
  }
  return tables;
}

constexpr Tables kTables = MakeTables();

#ifdef KOBIKI_CRC16_CLMUL
// Folding with carry-less multiplies. In the reflected bit order a 16-byte
// load holds the coefficient of x^(127-i) in bit i. The CRC of a message
// depends only on the message polynomial modulo P (leading zero bytes change
// nothing), so the data is folded, 64 bytes per step in four lanes, into one
// 16-byte value congruent to it; the tables finish those 16 bytes.
//
// Folding a lane across d bits multiplies its high half (bits 0-63, the
// coefficients of x^127..x^64) by x^(d+64) and its low half by x^d, both
// taken modulo P. A carry-less multiply of two reflected 64-bit values,
// read as a reflected 128-bit value, is their product times x, so each
// constant is stored as x^(n-1) mod P.
constexpr std::uint32_t kPoly = 0x18005;  // x^16 + x^15 + x^2 + 1

// x^(n-1) mod P as a reflected 64-bit value.
constexpr std::uint64_t FoldConstant(int n) {
  std::uint32_t r = 1;  // x^0
  for (int i = 0; i < n - 1; ++i) {
    r <<= 1;
    if (r & 0x10000) r ^= kPoly;
  }
  std::uint64_t reflected = 0;
  for (int d = 0; d < 16; ++d) {
    if (r & (1u << d)) reflected |= std::uint64_t{1} << (63 - d);
  }
  return reflected;
}

__attribute__((target("pclmul,sse2"))) inline __m128i Fold(__m128i lane, __m128i constants,
                                                           __m128i next) {
  const __m128i high = _mm_clmulepi64_si128(lane, constants, 0x00);
  const __m128i low = _mm_clmulepi64_si128(lane, constants, 0x11);
  return _mm_xor_si128(_mm_xor_si128(high, low), next);
}

__attribute__((target("pclmul,sse2"))) std::uint16_t FoldAll(std::uint16_t crc,
                                                             const std::uint8_t* bytes,
                                                             std::size_t size) {
  // Constants for a fold across 512 bits (four lanes) and across 128.
  const __m128i by512 = _mm_set_epi64x(static_cast<long long>(FoldConstant(512)),
                                       static_cast<long long>(FoldConstant(576)));
  const __m128i by128 = _mm_set_epi64x(static_cast<long long>(FoldConstant(128)),
                                       static_cast<long long>(FoldConstant(192)));
  auto load = [](const std::uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  };
  // A running CRC is the same as that value xored into the first two bytes.
  __m128i l0 = _mm_xor_si128(load(bytes), _mm_cvtsi32_si128(crc));
  __m128i l1 = load(bytes + 16);
  __m128i l2 = load(bytes + 32);
  __m128i l3 = load(bytes + 48);
  bytes += 64;
  size -= 64;
  for (; size >= 64; size -= 64, bytes += 64) {
    l0 = Fold(l0, by512, load(bytes));
    l1 = Fold(l1, by512, load(bytes + 16));
    l2 = Fold(l2, by512, load(bytes + 32));
    l3 = Fold(l3, by512, load(bytes + 48));
  }
  __m128i x = Fold(l0, by128, l1);
  x = Fold(x, by128, l2);
  x = Fold(x, by128, l3);
  for (; size >= 16; size -= 16, bytes += 16) x = Fold(x, by128, load(bytes));
  alignas(16) std::uint8_t folded[16];
  _mm_store_si128(reinterpret_cast<__m128i*>(folded), x);
  crc = Crc16ByTables(0, folded, sizeof folded);
  return Crc16ByTables(crc, bytes, size);
}
#endif

// Below this the set-up of the folding costs more than it saves.
constexpr std::size_t kFoldFrom = 128;

const bool kMultiplyAvailable = Crc16MultiplyAvailable();

}  // namespace

std::uint16_t Crc16ByTables(std::uint16_t crc, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  if constexpr (std::endian::native == std::endian::little) {
    for (; size >= 8; size -= 8, bytes += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes, 8);
      word ^= crc;
      crc = static_cast<std::uint16_t>(
          kTables[7][word & 0xFF] ^ kTables[6][(word >> 8) & 0xFF] ^
          kTables[5][(word >> 16) & 0xFF] ^ kTables[4][(word >> 24) & 0xFF] ^
          kTables[3][(word >> 32) & 0xFF] ^ kTables[2][(word >> 40) & 0xFF] ^
          kTables[1][(word >> 48) & 0xFF] ^ kTables[0][word >> 56]);
    }
  }
  for (; size > 0; --size, ++bytes) {
    crc = static_cast<std::uint16_t>((crc >> 8) ^ kTables[0][(crc ^ *bytes) & 0xFF]);
  }
  return crc;
}

bool Crc16MultiplyAvailable() {
#ifdef KOBIKI_CRC16_CLMUL
  return __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse2");
#else
  return false;
#endif
}

std::uint16_t Crc16ByMultiply(std::uint16_t crc, const void* data, std::size_t size) {
#ifdef KOBIKI_CRC16_CLMUL
  if (size >= kFoldFrom) return FoldAll(crc, static_cast<const std::uint8_t*>(data), size);
#endif
  return Crc16ByTables(crc, data, size);
}

std::uint16_t Crc16(std::uint16_t crc, const void* data, std::size_t size) {
  if (kMultiplyAvailable && size >= kFoldFrom) return Crc16ByMultiply(crc, data, size);
  return Crc16ByTables(crc, data, size);
}

}  // namespace lha
