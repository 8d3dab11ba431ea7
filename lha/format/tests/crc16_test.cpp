#include "lha/format/crc16.h"

#include <gtest/gtest.h>

#include <string>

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

}  // namespace
}  // namespace lha
