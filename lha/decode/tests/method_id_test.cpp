/*
 * Checks that MethodFromId accepts exactly the listed ids and rejects other case, missing or extra
 * characters and the empty string. It also checks that MakeDecoder gives no decoder for kUnknown,
 * and that a decoder for an original size of 0 reads nothing from the packed source.
 */
#include <gtest/gtest.h>

#include "lha/decode/decoder.h"
#include "lha/decode/tests/test_support.h"

namespace lha::testing {
namespace {

TEST(MethodFromIdTest, MapsEveryKnownIdAndNothingElse) {
  const struct {
    const char* id;
    Method method;
  } cases[] = {
      {"-lh0-", Method::kStored},    {"-lz4-", Method::kStored},  {"-pm0-", Method::kStored},
      {"-lhd-", Method::kDirectory}, {"-lh1-", Method::kLh1},     {"-lh2-", Method::kLh2},
      {"-lh3-", Method::kLh3},       {"-lh4-", Method::kLh4},     {"-lh5-", Method::kLh5},
      {"-lh6-", Method::kLh6},       {"-lh7-", Method::kLh7},     {"-lhx-", Method::kLhx},
      {"-lzs-", Method::kLzs},       {"-lz5-", Method::kLz5},     {"-pm1-", Method::kPm1},
      {"-pm2-", Method::kPm2},       {"-lh8-", Method::kUnknown}, {"-lz2-", Method::kUnknown},
      {"-pms-", Method::kUnknown},   {"-LH5-", Method::kUnknown}, {"-lh5", Method::kUnknown},
      {"-lh5-x", Method::kUnknown},  {"", Method::kUnknown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MethodFromId(c.id), c.method) << c.id;
  }
}

TEST(MakeDecoderTest, UnknownMethodHasNoDecoder) {
  VectorSource source({});
  EXPECT_EQ(MakeDecoder(Method::kUnknown, source, 10), nullptr);
}

TEST(MakeDecoderTest, EmptyFileReadsNoPackedData) {
  for (Method m : {Method::kLh1, Method::kLh5, Method::kLhx, Method::kStored, Method::kPm1}) {
    // Three bytes are available, so any read from the source, when the decoder is made or during a
    // Read on an empty entry, would show in consumed().
    VectorSource source({0xFF, 0xFF, 0xFF});
    auto decoder = MakeDecoder(m, source, 0);
    ASSERT_NE(decoder, nullptr);
    std::uint8_t buf[4];
    EXPECT_EQ(decoder->Read(buf, sizeof buf), 0u);
    EXPECT_EQ(source.consumed(), 0u);
  }
}

}  // namespace
}  // namespace lha::testing
