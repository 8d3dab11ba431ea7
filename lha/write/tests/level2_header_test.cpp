#include "lha/write/level2_header.h"

#include <gtest/gtest.h>

#include "lha/format/byte_order.h"
#include "lha/format/crc16.h"

namespace lha {
namespace {

NewHeader Sample() {
  NewHeader h;
  h.methodId = "-lh5-";
  h.packedSize = 6996;
  h.originalSize = 18092;
  h.modified = 0x4B3D3B00;
  h.crc = 0xA33A;
  h.unixMode = 0100644;
  h.directory = "docs\xFF";
  h.name = "gpl-2";
  h.codePage = 932;
  return h;
}

// Walks the extended headers: their types, and where the chain ends.
std::vector<std::uint8_t> ChainTypes(const std::vector<std::uint8_t>& header, std::size_t& end) {
  std::vector<std::uint8_t> types;
  std::size_t at = 26;
  std::size_t size = ReadU16(&header[24]);
  while (size != 0) {
    types.push_back(header[at]);
    at += size;
    size = ReadU16(&header[at - 2]);
  }
  end = at;
  return types;
}

bool HeaderCrcHolds(std::vector<std::uint8_t> header) {
  // The CRC header comes first: type at 26, value at 27.
  const std::uint16_t stored = ReadU16(&header[27]);
  header[27] = header[28] = 0;
  return Crc16(0, header.data(), header.size()) == stored;
}

TEST(Level2HeaderTest, FieldsSitWhereReadersLookForThem) {
  const auto header = BuildLevel2Header(Sample());
  ASSERT_TRUE(header);
  const auto& h = *header;
  EXPECT_EQ(ReadU16(&h[0]), h.size());
  EXPECT_EQ(std::string(h.begin() + 2, h.begin() + 7), "-lh5-");
  EXPECT_EQ(ReadU32(&h[7]), 6996u);
  EXPECT_EQ(ReadU32(&h[11]), 18092u);
  EXPECT_EQ(ReadU32(&h[15]), 0x4B3D3B00u);
  EXPECT_EQ(h[20], 2);
  EXPECT_EQ(ReadU16(&h[21]), 0xA33A);
  EXPECT_EQ(h[23], 'U');
  std::size_t end = 0;
  EXPECT_EQ(ChainTypes(h, end), (std::vector<std::uint8_t>{0x00, 0x01, 0x02, 0x50, 0x46}));
  EXPECT_EQ(end, h.size());
  EXPECT_TRUE(HeaderCrcHolds(h));
}

// A header size that is a multiple of 256 would begin with 0x00, the end
// marker; the CRC header grows by one byte instead, and no padding follows.
TEST(Level2HeaderTest, SizeNeverHasAZeroLowByte) {
  for (std::size_t nameLength = 1; nameLength < 600; ++nameLength) {
    NewHeader h = Sample();
    std::string name(nameLength, 'n');
    h.name = name;
    const auto header = BuildLevel2Header(h);
    ASSERT_TRUE(header);
    ASSERT_NE((*header)[0], 0) << nameLength;
    std::size_t end = 0;
    ChainTypes(*header, end);
    ASSERT_EQ(end, header->size()) << nameLength;
    ASSERT_TRUE(HeaderCrcHolds(*header)) << nameLength;
  }
}

TEST(Level2HeaderTest, RefusesHeadersOlderReadersCannotHold) {
  NewHeader h = Sample();
  std::string name(5000, 'n');
  h.name = name;
  EXPECT_FALSE(BuildLevel2Header(h));
}

}  // namespace
}  // namespace lha
