/*
 * Checks how Unlha fills a fixed buffer given by the caller. A listing too long for it returns
 * kUnlhaDidNotFit with whole lines only and nothing written at or past the given size.
 * UnlhaOutputSize then reports the full text plus its terminator, so a second call with that size
 * succeeds. Other commands cut the text without that code.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "lha/unlha.h"
#include "testing/archive_builder.h"
#include "testing/files.h"
#include "testing/temp_folder.h"

namespace lha {
namespace {

using kobiki::testing::FixtureEntry;
using kobiki::testing::StoredFile;
using kobiki::testing::TempFolder;
using kobiki::testing::WriteArchive;

// An archive whose listing takes several kilobytes.
std::string ManyEntryArchive(const TempFolder& folder) {
  std::vector<FixtureEntry> entries;
  for (int i = 0; i < 60; ++i)
    entries.push_back(StoredFile(1, "file-" + std::to_string(i) + ".txt", "data"));
  return WriteArchive(folder / "many.lzh", entries);
}

TEST(OutputBufferTest, ListingThatDoesNotFitKeepsWholeLinesAndTellsTheSize) {
  TempFolder folder;
  const std::string command = "l " + ManyEntryArchive(folder);
  std::vector<char> big(1 << 16);
  ASSERT_EQ(Unlha(0, command.c_str(), big.data(), static_cast<int32_t>(big.size())), kUnlhaOk);
  const std::string whole = big.data();
  EXPECT_EQ(UnlhaOutputSize(), static_cast<int32_t>(whole.size() + 1));

  // Size 1 has room only for the terminator, so the part is empty; size whole.size() is one byte
  // short of the terminator, so even that does not fit.
  for (int32_t size : {1, 50, 1000, static_cast<int32_t>(whole.size())}) {
    // Eight 'Z' bytes past the given size reveal any write beyond it.
    std::vector<char> small(static_cast<std::size_t>(size) + 8, 'Z');
    EXPECT_EQ(Unlha(0, command.c_str(), small.data(), size), kUnlhaDidNotFit) << size;
    const std::string part = small.data();
    EXPECT_LT(part.size(), static_cast<std::size_t>(size)) << size;
    EXPECT_TRUE(part.empty() || part.back() == '\n') << size;
    EXPECT_EQ(whole.compare(0, part.size(), part), 0) << size;
    EXPECT_EQ(small[static_cast<std::size_t>(size)], 'Z') << "wrote past size " << size;
    EXPECT_EQ(UnlhaOutputSize(), static_cast<int32_t>(whole.size() + 1));
  }
  std::vector<char> exact(static_cast<std::size_t>(UnlhaOutputSize()));
  EXPECT_EQ(Unlha(0, command.c_str(), exact.data(), static_cast<int32_t>(exact.size())), kUnlhaOk);
  EXPECT_EQ(std::string(exact.data()), whole);
}

// A zero size leaves the buffer untouched and accepts null, yet the full output size is still
// recorded.
TEST(OutputBufferTest, SizeZeroWritesNothing) {
  TempFolder folder;
  const std::string command = "l " + ManyEntryArchive(folder);
  char untouched[4] = {'Z', 'Z', 'Z', 'Z'};
  EXPECT_EQ(Unlha(0, command.c_str(), untouched, 0), kUnlhaOk);
  EXPECT_EQ(untouched[0], 'Z');
  EXPECT_EQ(Unlha(0, command.c_str(), nullptr, 0), kUnlhaOk);
  EXPECT_GT(UnlhaOutputSize(), 1000);
}

TEST(OutputBufferTest, OtherCommandsCutSilently) {
  TempFolder folder;
  const std::string command =
      "x " + ManyEntryArchive(folder) + " " + folder.path().string() + "/out/ nothing-matches";
  char small[12];
  std::memset(small, 'Z', sizeof small);
  // The text is cut to 7 characters plus a terminator, which can end mid-line, and byte 8 is left
  // alone.
  EXPECT_EQ(Unlha(0, command.c_str(), small, 8), kUnlhaNothingMatched);
  EXPECT_EQ(std::strlen(small), 7u);
  EXPECT_EQ(small[8], 'Z');
}

}  // namespace
}  // namespace lha
