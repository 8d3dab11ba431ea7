// CRC-16/ARC, the checksum of every LHA entry and of level-2/3 headers
// (reflected polynomial 0xA001, initial value 0, no final xor).
#pragma once

#include <cstddef>
#include <cstdint>

namespace lha {

// Continues `crc` over `size` bytes; start with 0. Uses the CPU's
// carry-less multiply when it has one, else tables.
std::uint16_t Crc16(std::uint16_t crc, const void* data, std::size_t size);

// The two ways Crc16 can take, for tests that hold them to the same result.
// Crc16ByTables works everywhere; Crc16ByMultiply only where
// Crc16MultiplyAvailable() says so.
std::uint16_t Crc16ByTables(std::uint16_t crc, const void* data, std::size_t size);
std::uint16_t Crc16ByMultiply(std::uint16_t crc, const void* data, std::size_t size);
bool Crc16MultiplyAvailable();

}  // namespace lha
