/*
 * Drives ListArchive against a FakeWindow whose archiver answers with scripted listing text. Each
 * test checks effects in order: the hourglass, the "l" runs and their buffer sizes, the clipboard
 * copy of the output, the rows that replace the old ones, and the error box.
 */
#include "archiver/list_archive.h"

#include <gtest/gtest.h>

#include "archiver/testing/fake_window.h"
#include "archiver/tests/listing_text.h"
#include "lha/unlha.h"

namespace kobiki {
namespace {

using testing::Entry;
using testing::EntryLine;
using testing::FakeArchiver;
using testing::FakeWindow;
using testing::kSeparator;
using testing::kTitle;
using testing::TotalsLine;

// Builds title, separator, `entries` lines named dir/file<i>.txt, a closing separator and the
// totals line.
std::string Listing(int entries) {
  std::string text = std::string(kTitle) + kSeparator;
  for (int i = 0; i < entries; ++i) text += EntryLine({"dir/file" + std::to_string(i) + ".txt"});
  return text + kSeparator + TotalsLine(entries);
}

// Answers "l" as the engine does: whole lines while they fit, and
// kUnlhaDidNotFit when the listing is longer than the buffer.
void AnswerListing(FakeWindow& w, const std::string& listing) {
  w.archiver.respond = [&w, listing](const std::string&) {
    // sizes.back() is this call's buffer, because the fake records it before calling respond; one
    // byte is kept for the NUL.
    const std::size_t room = static_cast<std::size_t>(w.archiver.sizes.back()) - 1;
    if (listing.size() <= room) return FakeArchiver::Answer{kUnlhaOk, listing};
    // Cuts after the last line feed that fits, so the partial output holds only whole lines. A
    // wholeSize of size + 1 makes OutputSize ask for room for the text and its NUL.
    const std::size_t cut = listing.rfind('\n', room - 1) + 1;
    return FakeArchiver::Answer{kUnlhaDidNotFit, listing.substr(0, cut),
                                static_cast<int32_t>(listing.size() + 1)};
  };
}

TEST(ListArchiveTest, ReplacesTheRowsUnderTheHourglassAndCopiesTheListing) {
  FakeWindow w;
  // The three old rows are replaced by two entry rows and the totals row, so the count stays 3.
  w.list.rows.assign(3, ListRow{"old", std::nullopt, false});
  w.vars.ArchivePath = "/arc/tools.lzh";
  AnswerListing(w, Listing(2));
  ListArchive(w.window);

  const testing::EventLog expected = {"pointer 11", "unlha l /arc/tools.lzh", "clipboard",
                                      "pointer 0"};
  EXPECT_EQ(w.log, expected);
  EXPECT_EQ(w.vars.BufferSize, 20000);
  EXPECT_EQ(w.clipboard.text, Listing(2));
  ASSERT_EQ(w.list.rows.size(), 3u);
  EXPECT_EQ(w.list.rows[0].entryPath, "dir/file0.txt");
  EXPECT_TRUE(w.list.rows[2].isTotals);
  EXPECT_TRUE(w.messages.shown.empty());
}

TEST(ListArchiveTest, QuotesAPathThatHoldsBlanks) {
  FakeWindow w;
  w.vars.ArchivePath = "/home/me/My Archives/old.lzh";
  ListArchive(w.window);
  ASSERT_EQ(w.archiver.commandLines.size(), 1u);
  EXPECT_EQ(w.archiver.commandLines[0], "l \"/home/me/My Archives/old.lzh\"");
}

TEST(ListArchiveTest, AFailedListingFillsTheListThenShowsErrWithTheEnginesSentence) {
  FakeWindow w;
  w.list.rows.assign(2, ListRow{"old", std::nullopt, false});
  w.vars.ArchivePath = "/arc/broken.lzh";
  // The engine's sentence follows the totals line, and the walk stops after totals, so it adds no
  // row.
  const std::string output = Listing(1) + "Damaged header after dir/file0.txt\n";
  w.archiver.respond = [&](const std::string&) {
    return FakeArchiver::Answer{kUnlhaCorrupt, output};
  };
  ListArchive(w.window);

  EXPECT_EQ(w.log.back(), "message err");
  EXPECT_EQ(w.log[w.log.size() - 2], "pointer 0") << "the box shows without the hourglass";
  ASSERT_EQ(w.messages.shown.size(), 1u);
  EXPECT_EQ(w.messages.shown[0].second, "Damaged header after dir/file0.txt");
  EXPECT_EQ(w.clipboard.text, output);
  EXPECT_EQ(w.list.rows.size(), 2u);  // the entry and the totals, old rows gone
}

TEST(ListArchiveTest, NoArchiveOpenFailsInTheEngineAndSaysSo) {
  FakeWindow w;
  w.list.rows.assign(1, ListRow{"old", std::nullopt, false});
  // Only the line for an empty path fails. Its output has no "--" and just one final line feed, so
  // no row is found and the old row is gone.
  w.archiver.respond = [](const std::string& line) {
    return FakeArchiver::Answer{line == "l \"\"" ? kUnlhaNoArchive : kUnlhaOk,
                                "Cannot open the archive ''\n"};
  };
  ListArchive(w.window);
  EXPECT_EQ(w.archiver.commandLines.at(0), "l \"\"");
  EXPECT_TRUE(w.list.rows.empty());
  ASSERT_EQ(w.messages.shown.size(), 1u);
  EXPECT_EQ(w.messages.shown[0].first, "err");
}

TEST(ListArchiveTest, AListingLongerThanTheBufferIsRunAgainWhole) {
  FakeWindow w;
  w.vars.ArchivePath = "/arc/many.lzh";
  const std::string listing = Listing(100000);
  AnswerListing(w, listing);
  ListArchive(w.window);

  ASSERT_EQ(w.archiver.sizes.size(), 2u);
  EXPECT_EQ(w.archiver.sizes[0], 20000);
  EXPECT_EQ(w.archiver.sizes[1], static_cast<int32_t>(listing.size() + 1));
  // This is 100,000 entry rows plus the totals row; index 99999 is the last entry.
  EXPECT_EQ(w.list.rows.size(), 100001u);
  EXPECT_EQ(w.list.rows[99999].entryPath, "dir/file99999.txt");
  EXPECT_EQ(w.clipboard.text, listing);
  EXPECT_TRUE(w.messages.shown.empty());
}

TEST(ListArchiveTest, ReadsNothingThatAnEarlierRunLeftInTheBuffer) {
  FakeWindow w;
  w.vars.ArchivePath = "/arc/small.lzh";
  // A longer listing is left from an earlier run; the new output's NUL must end the text, so those
  // 50 entries are not read again.
  w.vars.OutputBuffer = Listing(50);
  AnswerListing(w, Listing(0));
  ListArchive(w.window);
  ASSERT_EQ(w.list.rows.size(), 1u);
  EXPECT_TRUE(w.list.rows[0].isTotals);
}

TEST(ListArchiveTest, ListingTheSameArchiveAgainGivesTheSameRows) {
  FakeWindow w;
  w.vars.ArchivePath = "/arc/tools.lzh";
  AnswerListing(w, Listing(3));
  ListArchive(w.window);
  const std::vector<std::string> first = w.list.Texts();
  // A second run must replace the rows rather than append to them.
  ListArchive(w.window);
  EXPECT_EQ(w.list.Texts(), first);
}

}  // namespace
}  // namespace kobiki
