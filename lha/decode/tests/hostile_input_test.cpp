// Corrupt, truncated and hostile packed data must end in a DecodeError,
// never in a crash, a hang or a read outside the buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "lha/decode/tests/test_support.h"

namespace lha::testing {
namespace {

struct Hostile {
  const char* name;
  Method method;
  std::string bits;  // the packed data as 0/1 text
  std::uint64_t originalSize;
};

const std::string kBlock1 = "0000000000000001 ";
const std::string kSingleT = "00000 00000 ";

const Hostile kHostile[] = {
    {"NoDataAtAll", Method::kLh5, "", 100},
    {"OverSubscribedTTree", Method::kLh5, kBlock1 + "00011 001 001 001 00", 10},
    {"CodeLengthAbove16", Method::kLh5, kBlock1 + "00001 111 1111111111 0", 10},
    {"TooManyTSymbols", Method::kLh5, kBlock1 + "10100", 10},
    {"TooManyCSymbols", Method::kLh5, kBlock1 + kSingleT + "111111111", 10},
    {"TooManyPSymbols", Method::kLh5, kBlock1 + "00000 00011 000000000 001000001 1111", 10},
    // T always says "20 + read(9) zeros", far past the C count of 5.
    {"ZeroRunPastCount", Method::kLh5, kBlock1 + "00000 00010 000000101 000000000", 10},
    // T defines only the code 0; the C lengths then use the code 1.
    {"UndefinedCode", Method::kLh5, kBlock1 + "00101 000 000 000 00 001 000 000000010 1", 10},
    {"SingleSymbolOutOfRange", Method::kLh5, kBlock1 + kSingleT + "000000000 111111111 0000 0000",
     10},
    // P symbol 40 would mean an offset of about 1 MiB.
    {"LharkDistanceBeyondWindow", Method::kLhark7,
     kBlock1 + kSingleT + "000000000 100000000 000000 101000", 10},
    // Three codes of length 1 after two: no prefix code can do that.
    {"Lh3OverSubscribed", Method::kLh3, kBlock1 + "10000 10000 0 10000" + std::string(282, '0'),
     10},
    // Class table 0, then a copy before anything was written.
    {"Pm1CopyBeforeStart", Method::kPm1, "00000 0 0 000000", 10},
    // A one-symbol code tree whose symbol is past the last copy kind.
    {"Pm2SymbolOutOfRange", Method::kPm2, "0 11111 000 000 000 000 000 000", 10},
};

class HostileTest : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileTest, FailsWithDecodeError) {
  const Hostile& h = GetParam();
  EXPECT_THROW(DecodeAll(h.method, PackBits(h.bits), h.originalSize), DecodeError);
}

INSTANTIATE_TEST_SUITE_P(Packed, HostileTest, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

struct CutStream {
  const char* file;
  Method method;
};

class TruncatedTest : public ::testing::TestWithParam<CutStream> {};

TEST_P(TruncatedTest, CutStreamFails) {
  auto packed = ReadBytes(CorpusPath(std::string("compressed/") + GetParam().file));
  packed.resize(packed.size() / 2);
  EXPECT_THROW(DecodeAll(GetParam().method, packed, 18092), DecodeError);
}

const CutStream kCutStreams[] = {
    {"lh0.bin", Method::kStored}, {"lh1.bin", Method::kLh1}, {"lh5.bin", Method::kLh5},
    {"lh6.bin", Method::kLh6},    {"lh7.bin", Method::kLh7}, {"lzs.bin", Method::kLzs},
    {"lz5.bin", Method::kLz5},    {"pm2.bin", Method::kPm2},
};

INSTANTIATE_TEST_SUITE_P(Compressed, TruncatedTest, ::testing::ValuesIn(kCutStreams),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

// Random bytes through every decoder: any outcome but a crash is fine, and
// the output never exceeds the stated size.
TEST(RandomInputTest, NeverCrashesOrOverruns) {
  const Method methods[] = {Method::kStored, Method::kLh1,    Method::kLh2, Method::kLh3,
                            Method::kLh4,    Method::kLh5,    Method::kLh6, Method::kLh7,
                            Method::kLhx,    Method::kLhark7, Method::kLzs, Method::kLz5,
                            Method::kPm1,    Method::kPm2};
  std::mt19937 random(12345);
  for (Method method : methods) {
    for (int round = 0; round < 40; ++round) {
      std::vector<std::uint8_t> packed(static_cast<std::size_t>(random() % 600));
      for (auto& b : packed) b = static_cast<std::uint8_t>(random());
      const std::uint64_t size = random() % 5000;
      try {
        EXPECT_EQ(DecodeAll(method, packed, size).size(), size);
      } catch (const DecodeError&) {
      }
    }
  }
}

// Real streams with a few bytes changed get much further than random bytes:
// past the trees and into the copies.
TEST(RandomInputTest, MutatedStreamsNeverCrashOrOverrun) {
  std::vector<PackedEntry> samples;
  for (const char* archive :
       {"lharc113/lh1.lzh", "unlha32/lh2.lzh", "unlha32/lh3.lzh", "lha_amiga_122/lh4.lzh",
        "lha_unix114i/h1_lh5.lzh", "lha_unix114i/lh6_long.lzh", "lha_unix114i/lh7_long.lzh",
        "unlha32/h2_lhx.lzh", "lhark04d/lh7.lzh", "larc333/lz5.lzs", "pmarc124/pm1.pma",
        "pmarc2/pm2.pma"}) {
    samples.push_back(ReadPackedEntries(CorpusPath(archive)).front());
  }
  samples.push_back({"-lzs-", Method::kLzs, 18092, 0, ReadBytes(CorpusPath("compressed/lzs.bin"))});
  std::mt19937 random(777);
  for (const PackedEntry& sample : samples) {
    SCOPED_TRACE(sample.methodId);
    // Keep each run short: the long samples only need their start.
    const std::uint64_t size = std::min<std::uint64_t>(sample.originalSize, 40000);
    for (int round = 0; round < 30; ++round) {
      auto packed = sample.packed;
      for (int flips = 1 + static_cast<int>(random() % 4); flips > 0; --flips) {
        packed[random() % std::min<std::size_t>(packed.size(), 4000)] =
            static_cast<std::uint8_t>(random());
      }
      try {
        EXPECT_EQ(DecodeAll(sample.method, packed, size).size(), size);
      } catch (const DecodeError&) {
      }
    }
  }
}

}  // namespace
}  // namespace lha::testing
