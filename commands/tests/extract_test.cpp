/*
 * Drives ExtractSelected and ExtractAll against a fake window showing /arc/TOOLS.LZH with three
 * entry rows and a totals row, and checks the event log each command leaves. The log shows the
 * save dialog first, then the hourglass, one archiver run per entry, and the hourglass reset. The
 * dialog's confirmed path picks the target folder, and its reply code decides whether anything
 * runs. Its settings carry over from one command to the next.
 */
#include "commands/extract.h"

#include <gtest/gtest.h>

#include "archiver/testing/fake_window.h"
#include "commands/tests/test_support.h"

namespace kobiki {
namespace {

using testing::EventLog;
using testing::FakeArchiver;
using testing::FakeWindow;
using testing::ShowArchive;
using testing::Totals;

class ExtractTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ShowArchive(fake, {"README.TXT", "docs/a long name.txt", "TOOL.EXE"}, Totals::kShown);
  }
  // Queues one reply for the next dialog shown: code 0 confirms, and the folder of path becomes
  // the extraction target, so "/work/X.TXT" gives "/work/".
  void Confirm(const std::string& path) { fake.dialog.replies.push_back({0, path}); }

  FakeWindow fake;
};

TEST_F(ExtractTest, SelectedRowsAreExtractedOneRunEachInRowOrder) {
  // Selection order does not matter: the runs follow row order 0, 1, 2, and the entry with blanks
  // is quoted as one argument.
  fake.list.selected = {2, 0, 1};
  Confirm("/work/X.TXT");
  ExtractSelected(fake.window);
  EXPECT_EQ(fake.log,
            (EventLog{"dialog save", "pointer 11", "unlha x -c /arc/TOOLS.LZH /work/ README.TXT",
                      "unlha x -c /arc/TOOLS.LZH /work/ \"docs/a long name.txt\"",
                      "unlha x -c /arc/TOOLS.LZH /work/ TOOL.EXE", "pointer 0"}));
  EXPECT_EQ(fake.archiver.sizes, (std::vector<int32_t>{20000, 20000, 20000}));
}

TEST_F(ExtractTest, AFailedRunShowsOneErrWithTheEngineSentenceAndTheNextStillRuns) {
  fake.list.selected = {0, 1, 2};
  fake.archiver.respond = [](const std::string& line) {
    if (line.find("docs/") != std::string::npos) {
      return FakeArchiver::Answer{
          4, "Extracting docs/a long name.txt\nCRC error in docs/a long name.txt.\n"};
    }
    return FakeArchiver::Answer{};
  };
  Confirm("/work/X.TXT");
  ExtractSelected(fake.window);
  ASSERT_EQ(fake.messages.shown.size(), 1u);
  EXPECT_EQ(fake.messages.shown[0].first, "err");
  // The shown text is the failure sentence alone, with neither the "Extracting" line nor the
  // closing newline.
  EXPECT_EQ(fake.messages.shown[0].second, "CRC error in docs/a long name.txt.");
  // Log positions: 0 is the dialog, 1 the hourglass, and 2 and 3 the first two runs, so the err
  // comes right after the failed run and before the third run.
  EXPECT_EQ(fake.log[4], "message err");
  EXPECT_EQ(fake.log[5], "unlha x -c /arc/TOOLS.LZH /work/ TOOL.EXE");
}

TEST_F(ExtractTest, TheTotalsRowGetsNoRun) {
  // Row 3 is the totals row, which names no entry, so the hourglass is set and reset around no run
  // at all.
  fake.list.selected = {3};
  Confirm("/work/X.TXT");
  ExtractSelected(fake.window);
  EXPECT_TRUE(fake.archiver.commandLines.empty());
  EXPECT_EQ(fake.log, (EventLog{"dialog save", "pointer 11", "pointer 0"}));
}

TEST_F(ExtractTest, NothingSelectedStillAsksThenOnlySetsAndResetsTheHourglass) {
  Confirm("/work/X.TXT");
  ExtractSelected(fake.window);
  EXPECT_EQ(fake.log, (EventLog{"dialog save", "pointer 11", "pointer 0"}));
}

TEST_F(ExtractTest, CancelOrAnyDialogErrorEndsBothCommandsQuietly) {
  // kCancelled and any other nonzero code behave alike: the log holds only the dialog, and
  // BufferSize stays 0, so nothing is prepared before the dialog answers.
  for (int code : {CommonDialog::kCancelled, 1, -1}) {
    for (auto command : {ExtractSelected, ExtractAll}) {
      fake.log.clear();
      fake.list.selected = {0};
      fake.dialog.replies = {{code, ""}};
      command(fake.window);
      EXPECT_EQ(fake.log, (EventLog{"dialog save"})) << code;
      EXPECT_EQ(fake.vars.BufferSize, 0);
    }
  }
}

TEST_F(ExtractTest, ExtractSelectedDialogSettings) {
  fake.dialog.InitDir = "/from/before";
  fake.dialog.DefaultExt = "LZH";
  Confirm("/work/X.TXT");
  ExtractSelected(fake.window);
  ASSERT_EQ(fake.dialog.shown.size(), 1u);
  const auto& shown = fake.dialog.shown[0];
  EXPECT_EQ(shown.form, "save");
  EXPECT_EQ(shown.filter, "全てのﾌｧｲﾙ(*.*)|*.*|");
  EXPECT_EQ(shown.title, "作業ディレクトリ");
  EXPECT_EQ(shown.flags, 4);
  EXPECT_TRUE(shown.cancelError);
  // The last 6 characters of row 0, ":34:56", as a plain name: a file
  // dialog reads a leading ':' as a resource path and not as a file.
  EXPECT_EQ(shown.fileName, "34:56");
  EXPECT_EQ(shown.initDir, "/from/before");
  EXPECT_EQ(shown.defaultExt, "LZH");
  EXPECT_EQ(fake.dialog.FileName, "/work/X.TXT");  // left for DeleteSelected
}

TEST_F(ExtractTest, ExtractAllDialogSettingsAndItsOneRun) {
  // ExtractAll takes its starting folder from Words[1] and proposes the entry of row 0, whatever
  // row is selected.
  fake.vars.Words[1] = "/home/me/archives";
  fake.list.selected = {1};
  Confirm("/work/X.TXT");
  ExtractAll(fake.window);
  const auto& shown = fake.dialog.shown.at(0);
  EXPECT_EQ(shown.fileName, "README.TXT");
  EXPECT_EQ(shown.initDir, "/home/me/archives");
  EXPECT_EQ(shown.title, "作業ディレクトリ");
  EXPECT_EQ(shown.flags, 4);
  EXPECT_EQ(fake.log, (EventLog{"dialog save", "pointer 11", "unlha x -c /arc/TOOLS.LZH /work/ *.*",
                                "pointer 0"}));

  // A later ExtractSelected starts from the folder ExtractAll set.
  Confirm("/work/X.TXT");
  ExtractSelected(fake.window);
  EXPECT_EQ(fake.dialog.shown.at(1).initDir, "/home/me/archives");
}

TEST_F(ExtractTest, AnEmptyListProposesAnEmptyName) {
  fake.list.rows.clear();
  // The proposal overwrites FileName, so text left from an earlier dialog never reaches the shown
  // name.
  fake.dialog.FileName = "left over";
  ExtractSelected(fake.window);
  EXPECT_EQ(fake.dialog.shown.at(0).fileName, "");
  fake.dialog.FileName = "left over";
  ExtractAll(fake.window);
  EXPECT_EQ(fake.dialog.shown.at(1).fileName, "");
}

TEST_F(ExtractTest, FolderAtTheRootAndFolderWithBlanks) {
  fake.list.selected = {0};
  // A target at the root gives the folder "/" alone, while a folder with blanks is quoted whole,
  // closing slash included.
  Confirm("/X.TXT");
  ExtractSelected(fake.window);
  Confirm("/home/me/My Files/x");
  ExtractAll(fake.window);
  EXPECT_EQ(fake.archiver.commandLines,
            (std::vector<std::string>{"x -c /arc/TOOLS.LZH / README.TXT",
                                      "x -c /arc/TOOLS.LZH \"/home/me/My Files/\" *.*"}));
}

TEST_F(ExtractTest, NoArchiveOpenStillRunsAndTheFailureShowsErr) {
  // With no archive path the run still happens, and the empty path is quoted as "" so that it
  // stays one argument.
  fake.vars.ArchivePath.clear();
  fake.archiver.respond = [](const std::string&) {
    return FakeArchiver::Answer{2, "Cannot open the archive.\n"};
  };
  Confirm("/work/X.TXT");
  ExtractAll(fake.window);
  EXPECT_EQ(fake.archiver.commandLines, (std::vector<std::string>{"x -c \"\" /work/ *.*"}));
  ASSERT_EQ(fake.messages.shown.size(), 1u);
  EXPECT_EQ(fake.messages.shown[0].second, "Cannot open the archive.");
  EXPECT_EQ(fake.pointer.current, MousePointer::kDefault);
}

TEST_F(ExtractTest, TheListAndArchivePathStayAsTheyWere) {
  fake.list.selected = {0, 2};
  const auto before = fake.list.Texts();
  Confirm("/work/X.TXT");
  ExtractSelected(fake.window);
  EXPECT_EQ(fake.list.Texts(), before);
  EXPECT_EQ(fake.list.selected, (std::set<int>{0, 2}));
  EXPECT_EQ(fake.vars.ArchivePath, "/arc/TOOLS.LZH");
}

}  // namespace
}  // namespace kobiki
