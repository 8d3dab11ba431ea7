/*
 * Runs ViewSelected on a fake window showing /arc/TOOLS.LZH, with ReadmePath placed in a fresh
 * temporary folder. The command sets the hourglass, makes sure the folder of ReadmePath exists and
 * enters it. For each selected entry row it runs one extraction into that folder and, on success,
 * starts the editor on the extracted file. It then resets the hourglass, and the log records these
 * steps in order.
 */
#include "commands/view.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "archiver/testing/fake_window.h"
#include "commands/tests/test_support.h"

namespace kobiki {
namespace {

using testing::EventLog;
using testing::FakeArchiver;
using testing::FakeWindow;
using testing::ShowArchive;
using testing::TempFolder;
using testing::Totals;

class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = temp.path().string();
    ShowArchive(fake, {"README.TXT", "docs/a b.txt", "C.TXT"}, Totals::kShown);
    fake.vars.ReadmePath = folder + "/readme.txt";
  }

  TempFolder temp;
  std::string folder;
  FakeWindow fake;
};

TEST_F(ViewTest, TwoRowsExtractionThenEditorEach) {
  fake.list.selected = {0, 1};
  // kNotepadPrefix gives the program NOTEPAD.EXE. Each editor starts right after its own
  // extraction, on the folder, a slash and the entry path.
  ViewSelected(fake.window, kNotepadPrefix);
  EXPECT_EQ(fake.log, (EventLog{"pointer 11", "chdir " + folder,
                                "unlha x -c /arc/TOOLS.LZH " + folder + "/ README.TXT",
                                "start NOTEPAD.EXE " + folder + "/README.TXT",
                                "unlha x -c /arc/TOOLS.LZH " + folder + "/ \"docs/a b.txt\"",
                                "start NOTEPAD.EXE " + folder + "/docs/a b.txt", "pointer 0"}));
  EXPECT_EQ(fake.archiver.sizes, (std::vector<int32_t>{20000, 20000}));
}

TEST_F(ViewTest, TheMenuItemUsesTheOutsideEditor) {
  fake.list.selected = {2};
  ViewSelected(fake.window, kOutsideEditorPrefix);
  EXPECT_EQ(fake.programs.started, (std::vector<std::pair<std::string, std::string>>{
                                       {"A:\\HE\\Hidemaru.exe", folder + "/C.TXT"}}));
}

TEST_F(ViewTest, NothingSelectedStillEntersTheTemporaryFolder) {
  // The folder is entered before the selection is read, so the chdir shows in the log even with no
  // entry to view.
  ViewSelected(fake.window, kNotepadPrefix);
  EXPECT_EQ(fake.log, (EventLog{"pointer 11", "chdir " + folder, "pointer 0"}));
}

TEST_F(ViewTest, TheTotalsRowGetsNeitherRunNorEditor) {
  fake.list.selected = {3};
  ViewSelected(fake.window, kNotepadPrefix);
  EXPECT_TRUE(fake.archiver.commandLines.empty());
  EXPECT_TRUE(fake.programs.started.empty());
}

TEST_F(ViewTest, AFailedExtractionShowsErrAndOpensNoEditorOnWhatLiesThere) {
  fake.list.selected = {0, 2};
  // README.TXT fails with code 4, so it gets an err and no editor, while C.TXT is extracted and
  // opened as usual.
  fake.archiver.respond = [](const std::string& line) {
    if (line.ends_with("README.TXT")) {
      return FakeArchiver::Answer{4, "Extracting README.TXT\nCRC error in README.TXT.\n"};
    }
    return FakeArchiver::Answer{};
  };
  ViewSelected(fake.window, kNotepadPrefix);
  EXPECT_EQ(
      fake.messages.shown,
      (std::vector<std::pair<std::string, std::string>>{{"err", "CRC error in README.TXT."}}));
  // Log positions: 0 is the hourglass, 1 the chdir, 2 the failed run and 3 its err.
  EXPECT_EQ(fake.log[3], "message err");
  EXPECT_EQ(fake.programs.started,
            (std::vector<std::pair<std::string, std::string>>{{"NOTEPAD.EXE", folder + "/C.TXT"}}));
}

TEST_F(ViewTest, AnEditorThatCannotStartShowsErrWithTheReason) {
  fake.list.selected = {0, 2};
  // Both extractions still run, and each failed start adds its own err naming the program.
  fake.programs.succeed = false;
  ViewSelected(fake.window, kOutsideEditorPrefix);
  ASSERT_EQ(fake.messages.shown.size(), 2u);
  EXPECT_EQ(fake.messages.shown[0],
            (std::pair<std::string, std::string>{"err", "cannot start A:\\HE\\Hidemaru.exe"}));
  EXPECT_EQ(fake.archiver.commandLines.size(), 2u);
  EXPECT_EQ(fake.pointer.current, MousePointer::kDefault);
}

TEST_F(ViewTest, TheFolderTextDropsOneClosingSlash) {
  struct Case {
    std::string readmePath, commandLine, filePath, chdir;
  };
  // For ReadmePath folder//readme.txt the folder text is folder/, which is entered as it is. One
  // closing slash is dropped for the command, which adds its own, so the run names folder/ and the
  // file is folder/C.TXT. For /readme.txt the folder is /, and the run still names /.
  const Case cases[] = {
      {folder + "//readme.txt", "x -c /arc/TOOLS.LZH " + folder + "/ C.TXT", folder + "/C.TXT",
       folder + "/"},
      {"/readme.txt", "x -c /arc/TOOLS.LZH / C.TXT", "/C.TXT", "/"},
  };
  for (const Case& c : cases) {
    FakeWindow other;
    ShowArchive(other, {"C.TXT"}, Totals::kNone);
    other.vars.ReadmePath = c.readmePath;
    other.list.selected = {0};
    ViewSelected(other.window, kNotepadPrefix);
    EXPECT_EQ(other.archiver.commandLines, (std::vector<std::string>{c.commandLine}));
    EXPECT_EQ(other.programs.started.at(0).second, c.filePath);
    EXPECT_EQ(other.folder.folder, c.chdir);
  }
}

TEST_F(ViewTest, AMissingTemporaryFolderIsCreatedPrivate) {
  // Two levels are missing under the temporary folder. The innermost must come out as a folder
  // with mode 0700 before the one run.
  const std::string missing = folder + "/new/tmp";
  fake.vars.ReadmePath = missing + "/readme.txt";
  fake.list.selected = {0};
  ViewSelected(fake.window, kNotepadPrefix);
  struct stat status {};
  ASSERT_EQ(::stat(missing.c_str(), &status), 0);
  EXPECT_TRUE(S_ISDIR(status.st_mode));
  EXPECT_EQ(status.st_mode & 07777, 0700u);
  EXPECT_EQ(fake.archiver.commandLines.size(), 1u);
}

TEST_F(ViewTest, ATemporaryFolderThatCannotBeMadeEndsTheCommandWithOneErr) {
  // A plain file sits where a parent folder should be, so the folder cannot be made. The result is
  // one err naming the file, no run, no editor, and a reset hourglass.
  std::ofstream(folder + "/file") << "in the way";
  fake.vars.ReadmePath = folder + "/file/tmp/readme.txt";
  fake.list.selected = {0, 1};
  ViewSelected(fake.window, kNotepadPrefix);
  ASSERT_EQ(fake.messages.shown.size(), 1u);
  EXPECT_EQ(fake.messages.shown[0].first, "err");
  EXPECT_NE(fake.messages.shown[0].second.find(folder + "/file"), std::string::npos);
  EXPECT_TRUE(fake.archiver.commandLines.empty());
  EXPECT_TRUE(fake.programs.started.empty());
  EXPECT_EQ(fake.pointer.current, MousePointer::kDefault);
}

TEST_F(ViewTest, AFolderThatCannotBeEnteredEndsTheCommandWithOneErr) {
  fake.list.selected = {0, 1};
  // The chdir is tried and fails, and a single err naming the folder takes the place of every run
  // and editor.
  fake.folder.succeed = false;
  ViewSelected(fake.window, kNotepadPrefix);
  EXPECT_EQ(fake.log, (EventLog{"pointer 11", "chdir " + folder, "message err", "pointer 0"}));
  EXPECT_NE(fake.messages.shown.at(0).second.find(folder), std::string::npos);
}

}  // namespace
}  // namespace kobiki
