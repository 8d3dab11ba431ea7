// Every decodable entry of the shared corpus must come out with the CRC its
// header states, and the raw streams with their known CRCs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lha/decode/tests/archive_entries.h"
#include "lha/decode/tests/test_support.h"

namespace lha::testing {
namespace {

struct RawStream {
  const char* file;
  Method method;
  std::uint64_t size;
  std::uint16_t crc;
};

// The 18 092-byte GPL-2 text, and for -pm2- an 18 176-byte file.
const RawStream kRawStreams[] = {
    {"lh0.bin", Method::kStored, 18092, 0xA33A},
    {"lh5.bin", Method::kLh5, 18092, 0xA33A},
    {"lh6.bin", Method::kLh6, 18092, 0xA33A},
    {"lh7.bin", Method::kLh7, 18092, 0xA33A},
    {"lh1.bin", Method::kLh1, 18092, 0xA33A},
    {"lzs.bin", Method::kLzs, 18092, 0xA33A},
    {"lz5.bin", Method::kLz5, 18092, 0xA33A},
};

class RawStreamTest : public ::testing::TestWithParam<RawStream> {};

TEST_P(RawStreamTest, DecodesToKnownCrc) {
  const RawStream& s = GetParam();
  const auto out =
      DecodeAll(s.method, ReadFile(CorpusPath(std::string("compressed/") + s.file)), s.size);
  ASSERT_EQ(out.size(), s.size);
  EXPECT_EQ(Crc(out), s.crc);
}

INSTANTIATE_TEST_SUITE_P(Compressed, RawStreamTest, ::testing::ValuesIn(kRawStreams),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

const char* const kArchives[] = {
    "explzh_723/h0_lh0.lzh",   "explzh_723/h0_lh5.lzh",     "explzh_723/h0_lh6.lzh",
    "explzh_723/h0_lh7.lzh",   "explzh_723/h0_subdir.lzh",  "explzh_723/h1_lh0.lzh",
    "explzh_723/h1_lh5.lzh",   "explzh_723/h1_lh6.lzh",     "explzh_723/h1_lh7.lzh",
    "explzh_723/h1_subdir.lzh", "explzh_723/h2_lh0.lzh",    "explzh_723/h2_lh5.lzh",
    "explzh_723/h2_lh6.lzh",   "explzh_723/h2_lh7.lzh",     "explzh_723/h2_subdir.lzh",
    "lha255e/lh0.lzh",         "lha255e/lh5.lzh",           "lha255e/subdir.lzh",
    "lha_amiga_122/level0.lzh", "lha_amiga_122/level1.lzh", "lha_amiga_122/level2.lzh",
    "lha_amiga_122/lh0.lzh",   "lha_amiga_122/lh4.lzh",     "lha_amiga_122/lh4_long.lzh",
    "lha_amiga_122/lh5.lzh",   "lha_os2_208/h3_lh5.lzh",    "lha_unix114i/h0_lh5.lzh",
    "lha_unix114i/h0_lh6.lzh", "lha_unix114i/h0_lh7.lzh",   "lha_unix114i/h1_lh5.lzh",
    "lha_unix114i/h1_lh6.lzh", "lha_unix114i/h1_lh7.lzh",   "lha_unix114i/h2_lh5.lzh",
    "lha_unix114i/h2_lh6.lzh", "lha_unix114i/h2_lh7.lzh",   "lha_unix114i/lh6_long.lzh",
    "lha_unix114i/lh7_long.lzh", "lharc113/lh0.lzh",         "larc333/lz4.lzs",
    "pmarc124/pm0.pma",        "unlha32/h2_lhx.lzh",        "unlha32/lhx_long.lzh",
    "lhark04d/lh7.lzh",        "lharc113/lh1.lzh",          "lharc113/long.lzh",
    "lha_amiga_122/lh1.lzh",   "lengths/lh1-0.lzh",         "lengths/lh1-1.lzh",
    "lengths/lh1-1m.lzh",      "lengths/lh1-2m.lzh",        "lengths/lh1-64k.lzh",
    "lengths/lz5-0.lzs",       "lengths/lz5-1.lzs",         "lengths/lz5-1m.lzs",
    "lengths/lz5-64k.lzs",     "larc333/initial.lzs",       "larc333/long.lzs",
    "larc333/lz5.lzs",         "larc333/subdir.lzs",        "regression/badterm.lzh",
    "unlha32/lh2.lzh",         "unlha32/lh3.lzh",
};

class ArchiveTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ArchiveTest, EveryEntryMatchesItsCrc) {
  const auto entries = ReadTestEntries(CorpusPath(GetParam()));
  ASSERT_FALSE(entries.empty());
  for (const TestEntry& e : entries) {
    SCOPED_TRACE(e.methodId);
    ASSERT_NE(e.method, Method::kUnknown);
    if (e.method == Method::kDirectory) continue;
    const auto out = DecodeAll(e.method, e.packed, e.originalSize);
    ASSERT_EQ(out.size(), e.originalSize);
    EXPECT_EQ(Crc(out), e.crc);
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, ArchiveTest, ::testing::ValuesIn(kArchives),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace lha::testing
