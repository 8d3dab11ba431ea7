/*
 * Checks OpenArchive: it shows the open dialog with its own filter, name, title and flags while
 * keeping InitDir and DefaultExt. On a confirmed path it makes that path the archive, runs the
 * archiver's "l" listing once and replaces the rows. The fixture answers every run with a
 * one-entry listing, which the parser turns into an entry row and a totals row.
 */
#include "commands/open_archive.h"

#include <gtest/gtest.h>

#include "archiver/testing/fake_window.h"
#include "archiver/tests/listing_text.h"

namespace kobiki {
namespace {

using testing::FakeArchiver;
using testing::FakeCommonDialog;
using testing::FakeWindow;

const std::string kListing = std::string(testing::kTitle) + testing::kSeparator +
                             testing::EntryLine({"TOOLS.TXT"}) + testing::kSeparator +
                             testing::TotalsLine(1);

struct OpenFixture : ::testing::Test {
  FakeWindow w;
  void SetUp() override {
    w.archiver.respond = [](const std::string&) { return FakeArchiver::Answer{0, kListing}; };
  }
  void Reply(int code, const std::string& path = "") { w.dialog.replies.push_back({code, path}); }
};

TEST_F(OpenFixture, ShowsTheOpenDialogWithItsOwnSettingsAndKeepsTheOthers) {
  w.dialog.Filter = "全てのﾌｧｲﾙ(*.*)|*.*|";
  w.dialog.FileName = "/work/x.txt";
  w.dialog.FilterIndex = 2;
  w.dialog.InitDir = "/docs/";
  w.dialog.DefaultExt = "LZH";
  // Cancelling still shows the dialog, so its settings can be checked without any listing run.
  Reply(FakeCommonDialog::kCancelled);
  OpenArchive(w.window);

  ASSERT_EQ(w.dialog.shown.size(), 1u);
  const FakeCommonDialog::Shown& shown = w.dialog.shown[0];
  EXPECT_EQ(shown.form, "open");
  EXPECT_EQ(shown.filter, "Lhaﾌｧｲﾙ (*.LZH)|*.LZH|全てのﾌｧｲﾙ(*.*)|*.*|");
  EXPECT_EQ(shown.fileName, "*.LZH");
  EXPECT_EQ(shown.title, "Lhaﾌｧｲﾙを読込み");
  EXPECT_EQ(shown.filterIndex, 1);
  EXPECT_EQ(shown.flags, 6);
  EXPECT_TRUE(shown.cancelError);
  EXPECT_EQ(shown.initDir, "/docs/");
  EXPECT_EQ(shown.defaultExt, "LZH");
}

TEST_F(OpenFixture, AConfirmedFileBecomesTheArchiveAndReplacesTheRows) {
  // The five old rows are replaced, not kept: the listing gives two rows, TOOLS.TXT and the
  // totals.
  w.list.rows.assign(5, ListRow{"old", std::nullopt, false});
  Reply(0, "/arc/tools.lzh");
  OpenArchive(w.window);
  EXPECT_EQ(w.vars.ArchivePath, "/arc/tools.lzh");
  EXPECT_EQ(w.archiver.commandLines, std::vector<std::string>{"l /arc/tools.lzh"});
  ASSERT_EQ(w.list.rows.size(), 2u);
  EXPECT_EQ(w.list.rows[0].entryPath, "TOOLS.TXT");
  EXPECT_EQ(w.dialog.FileName, "/arc/tools.lzh");
}

TEST_F(OpenFixture, ConfirmingTheOpenArchiveAgainListsTheSameRows) {
  Reply(0, "/arc/tools.lzh");
  Reply(0, "/arc/tools.lzh");
  OpenArchive(w.window);
  const std::vector<std::string> first = w.list.Texts();
  OpenArchive(w.window);
  EXPECT_EQ(w.list.Texts(), first);
  EXPECT_EQ(w.archiver.commandLines.size(), 2u);
}

TEST_F(OpenFixture, AnyChosenFileIsListedEvenWhenItIsNoArchive) {
  // The path goes to the listing run as chosen, with no check on its extension.
  Reply(0, "/doc/a.txt");
  OpenArchive(w.window);
  EXPECT_EQ(w.archiver.commandLines, std::vector<std::string>{"l /doc/a.txt"});
}

TEST_F(OpenFixture, CancelClosesTheArchiveButLeavesTheRows) {
  w.vars.ArchivePath = "/arc/tools.lzh";
  w.list.rows.assign(3, ListRow{"row", std::nullopt, false});
  // Cancel clears ArchivePath but leaves the rows. The second cancel, with no archive left, runs
  // nothing and shows no message.
  Reply(FakeCommonDialog::kCancelled);
  Reply(FakeCommonDialog::kCancelled);
  OpenArchive(w.window);
  EXPECT_EQ(w.vars.ArchivePath, "");
  EXPECT_EQ(w.list.rows.size(), 3u);
  OpenArchive(w.window);
  EXPECT_EQ(w.list.rows.size(), 3u);
  EXPECT_TRUE(w.archiver.commandLines.empty());
  EXPECT_TRUE(w.messages.shown.empty());
}

TEST_F(OpenFixture, AnotherDialogFailureKeepsTheArchiveAndListsItAgain) {
  w.vars.ArchivePath = "/arc/tools.lzh";
  // Code 1 is a dialog failure other than cancel: the archive path stays and is listed again,
  // while a window with no archive gets no run at all.
  Reply(1);
  OpenArchive(w.window);
  EXPECT_EQ(w.vars.ArchivePath, "/arc/tools.lzh");
  EXPECT_EQ(w.archiver.commandLines, std::vector<std::string>{"l /arc/tools.lzh"});

  FakeWindow none;
  none.dialog.replies.push_back({1, ""});
  OpenArchive(none.window);
  EXPECT_TRUE(none.archiver.commandLines.empty());
}

}  // namespace
}  // namespace kobiki
