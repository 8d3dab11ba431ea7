// Little-endian integers inside header bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lha {

// Byte p[0] is the low byte, so bytes 0x34 then 0x12 read as 0x1234; p must point at two readable
// bytes.
inline std::uint16_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

// Built from two 16-bit reads, low half first; ReadU64 likewise joins two 32-bit reads and needs
// eight readable bytes.
inline std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(ReadU16(p)) |
         (static_cast<std::uint32_t>(ReadU16(p + 2)) << 16);
}

inline std::uint64_t ReadU64(const std::uint8_t* p) {
  return static_cast<std::uint64_t>(ReadU32(p)) |
         (static_cast<std::uint64_t>(ReadU32(p + 4)) << 32);
}

}  // namespace lha
