// Every decodable entry of the shared corpus must come out with the CRC its
// header states, and the raw streams with their known CRCs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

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
    {"lh0.bin", Method::kStored, 18092, 0xA33A}, {"lh5.bin", Method::kLh5, 18092, 0xA33A},
    {"lh6.bin", Method::kLh6, 18092, 0xA33A},    {"lh7.bin", Method::kLh7, 18092, 0xA33A},
    {"lh1.bin", Method::kLh1, 18092, 0xA33A},    {"lzs.bin", Method::kLzs, 18092, 0xA33A},
    {"lz5.bin", Method::kLz5, 18092, 0xA33A},    {"pm2.bin", Method::kPm2, 18176, 0x83CD},
};

class RawStreamTest : public ::testing::TestWithParam<RawStream> {};

TEST_P(RawStreamTest, DecodesToKnownCrc) {
  const RawStream& s = GetParam();
  const auto out =
      DecodeAll(s.method, ReadBytes(CorpusPath(std::string("compressed/") + s.file)), s.size);
  ASSERT_EQ(out.size(), s.size);
  EXPECT_EQ(Crc(out), s.crc);
}

INSTANTIATE_TEST_SUITE_P(Compressed, RawStreamTest, ::testing::ValuesIn(kRawStreams),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

// Every archive of the corpus but the two that need more than a test can
// give: the self-extractor (its archive must be found first) and the
// deliberately truncated file, which has its own test.
std::vector<std::string> CorpusArchives() {
  std::vector<std::string> archives;
  for (const auto& dir : std::filesystem::directory_iterator(KOBIKI_CORPUS_DIR)) {
    if (!dir.is_directory() || dir.path().filename() == "compressed") continue;
    for (const auto& file : std::filesystem::directory_iterator(dir.path())) {
      const std::string name = file.path().filename().string();
      if (name == "README" || name == "sfx.exe" || name == "truncated.lzh") continue;
      archives.push_back(dir.path().filename().string() + "/" + name);
    }
  }
  std::sort(archives.begin(), archives.end());
  return archives;
}

class ArchiveTest : public ::testing::TestWithParam<std::string> {};

TEST(CorpusTest, TruncatedEntryFails) {
  const auto entries = ReadPackedEntries(CorpusPath("regression/truncated.lzh"));
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_THROW(DecodeAll(entries[0].method, entries[0].packed, entries[0].originalSize),
               DecodeError);
}

TEST_P(ArchiveTest, EveryEntryMatchesItsCrc) {
  const auto entries = ReadPackedEntries(CorpusPath(GetParam()));
  ASSERT_FALSE(entries.empty());
  for (const PackedEntry& e : entries) {
    SCOPED_TRACE(e.methodId);
    ASSERT_NE(e.method, Method::kUnknown);
    if (e.method == Method::kDirectory) continue;
    const auto out = DecodeAll(e.method, e.packed, e.originalSize);
    ASSERT_EQ(out.size(), e.originalSize);
    EXPECT_EQ(Crc(out), e.crc);
  }
}

INSTANTIATE_TEST_SUITE_P(Corpus, ArchiveTest, ::testing::ValuesIn(CorpusArchives()),
                         [](const auto& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace lha::testing
