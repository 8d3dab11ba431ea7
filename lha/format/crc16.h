// CRC-16/ARC, the checksum of every LHA entry and of level-2/3 headers
// (reflected polynomial 0xA001, initial value 0, no final xor).
#pragma once

#include <cstddef>
#include <cstdint>

namespace lha {

// Continues `crc` over `size` bytes; start with 0.
std::uint16_t Crc16(std::uint16_t crc, const void* data, std::size_t size);

}  // namespace lha
