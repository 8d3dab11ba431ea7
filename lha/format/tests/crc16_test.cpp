#include "lha/format/crc16.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace lha {
namespace {

TEST(Crc16Test, KnownValues) {
  const std::string check = "123456789";
  EXPECT_EQ(Crc16(0, check.data(), check.size()), 0xBB3D);
  EXPECT_EQ(Crc16(0, "", 0), 0);
}

TEST(Crc16Test, ContinuesAcrossPieces) {
  const std::string text = "The quick brown fox";
  const std::uint16_t whole = Crc16(0, text.data(), text.size());
  std::uint16_t pieces = Crc16(0, text.data(), 7);
  pieces = Crc16(pieces, text.data() + 7, text.size() - 7);
  EXPECT_EQ(pieces, whole);
}

// The carry-less multiply path folds 64 bytes at a time and hands the rest to
// the tables; every length around those steps, any start value and any
// alignment must give what the tables alone give.
TEST(Crc16Test, MultiplyAgreesWithTables) {
  if (!Crc16MultiplyAvailable()) GTEST_SKIP() << "no carry-less multiply on this CPU";
  std::mt19937 rng(16);
  std::vector<std::uint8_t> bytes(70000 + 8);  // room for the offsets
  for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
  for (std::size_t size : {0,   1,   15,  16,  63,  64,  65,   127,  128,   129,
                           143, 191, 192, 255, 256, 257, 1000, 4096, 65536, 69999}) {
    for (std::size_t offset : {0, 1, 7}) {
      for (std::uint16_t start : {0x0000, 0x1234, 0xFFFF}) {
        EXPECT_EQ(Crc16ByMultiply(start, bytes.data() + offset, size),
                  Crc16ByTables(start, bytes.data() + offset, size))
            << "size " << size << " offset " << offset << " start " << start;
      }
    }
  }
  // All ones and all zeros reach the top and bottom bits of every fold.
  const std::vector<std::uint8_t> ones(1000, 0xFF), zeros(1000, 0);
  EXPECT_EQ(Crc16ByMultiply(0, ones.data(), ones.size()), Crc16ByTables(0, ones.data(), 1000));
  EXPECT_EQ(Crc16ByMultiply(7, zeros.data(), zeros.size()), Crc16ByTables(7, zeros.data(), 1000));
}

TEST(Crc16Test, EveryPathKnowsTheCheckValue) {
  const std::string check = "123456789";
  std::string repeated;
  for (int i = 0; i < 50; ++i) repeated += check;
  const std::uint16_t expected = Crc16ByTables(0, repeated.data(), repeated.size());
  EXPECT_EQ(Crc16ByTables(0, check.data(), check.size()), 0xBB3D);
  EXPECT_EQ(Crc16(0, repeated.data(), repeated.size()), expected);
  if (Crc16MultiplyAvailable()) {
    EXPECT_EQ(Crc16ByMultiply(0, check.data(), check.size()), 0xBB3D);
    EXPECT_EQ(Crc16ByMultiply(0, repeated.data(), repeated.size()), expected);
  }
}

}  // namespace
}  // namespace lha
