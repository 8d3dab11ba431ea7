// Reading in odd pieces, from a source that hands out odd pieces, must give
// the same bytes as one whole read.
#include <gtest/gtest.h>

#include <span>

#include "lha/decode/tests/test_support.h"

namespace lha::testing {
namespace {

struct Stream {
  const char* file;
  Method method;
  std::uint64_t size;
};

class StreamingTest : public ::testing::TestWithParam<Stream> {};

TEST_P(StreamingTest, PiecesMatchAWholeRead) {
  const auto packed = ReadBytes(CorpusPath(std::string("compressed/") + GetParam().file));
  const std::uint64_t size = GetParam().size;
  const auto whole = DecodeAll(GetParam().method, packed, size, size);
  ASSERT_EQ(whole.size(), size);
  for (std::size_t piece : {1, 7, 4096}) {
    EXPECT_EQ(DecodeAll(GetParam().method, packed, size, piece), whole) << piece;
  }
}

TEST_P(StreamingTest, TrickledPackedBytesDecodeTheSame) {
  const auto packed = ReadBytes(CorpusPath(std::string("compressed/") + GetParam().file));
  const std::uint64_t size = GetParam().size;
  const auto whole = DecodeAll(GetParam().method, packed, size);
  for (std::size_t piece : {1, 3, 9}) {
    VectorSource source(packed, piece);
    auto decoder = MakeDecoder(GetParam().method, source, size);
    std::vector<std::uint8_t> out(size + 1);
    std::size_t total = 0;
    while (std::size_t got = decoder->Read(out.data() + total, out.size() - total)) total += got;
    out.resize(total);
    EXPECT_EQ(out, whole) << piece;
  }
}

// Extraction takes the bytes in place where a decoder keeps them; they
// must be the same bytes, in the same order, as copied reads give.
TEST_P(StreamingTest, ViewsInPlaceMatchCopiedReads) {
  const auto packed = ReadBytes(CorpusPath(std::string("compressed/") + GetParam().file));
  const std::uint64_t size = GetParam().size;
  const auto whole = DecodeAll(GetParam().method, packed, size, size);
  for (std::size_t piece : {1, 7, 65536}) {
    VectorSource source(packed);
    auto decoder = MakeDecoder(GetParam().method, source, size);
    std::vector<std::uint8_t> scratch(piece), out;
    for (;;) {
      const std::span<const std::uint8_t> view = decoder->ReadView(scratch.data(), piece);
      if (view.empty()) break;
      ASSERT_LE(view.size(), piece);
      out.insert(out.end(), view.begin(), view.end());
    }
    EXPECT_EQ(out, whole) << piece;
  }
}

const Stream kStreams[] = {
    {"lh0.bin", Method::kStored, 18092}, {"lh1.bin", Method::kLh1, 18092},
    {"lh5.bin", Method::kLh5, 18092},    {"lh7.bin", Method::kLh7, 18092},
    {"lzs.bin", Method::kLzs, 18092},    {"lz5.bin", Method::kLz5, 18092},
    {"pm2.bin", Method::kPm2, 18176},
};

INSTANTIATE_TEST_SUITE_P(Compressed, StreamingTest, ::testing::ValuesIn(kStreams),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

// Entries longer than the output buffer: pieces that straddle the point
// where the history slides back to the front.
TEST(StreamingTest, LongEntriesInOddPiecesKeepTheirCrc) {
  for (const char* archive : {"lha_unix114i/lh7_long.lzh", "unlha32/lhx_long.lzh",
                              "lengths/lz5-1m.lzs", "lengths/lh1-1m.lzh"}) {
    const PackedEntry e = ReadPackedEntries(CorpusPath(archive)).front();
    ASSERT_GT(e.originalSize, 300000u) << archive;
    for (std::size_t piece : {7, 4093}) {
      EXPECT_EQ(Crc(DecodeAll(e.method, e.packed, e.originalSize, piece)), e.crc)
          << archive << " in pieces of " << piece;
    }
  }
}

}  // namespace
}  // namespace lha::testing
