/*
 * Tests AddFilesToArchive through a FakeWindow. The files are the words in vars.Words from slot 1,
 * and the second argument says how many to take. Each test checks the ordered event log, the
 * command lines the fake archiver received, or the settings the save dialog was shown with.
 */
#include "commands/add_files.h"

#include <gtest/gtest.h>

#include "archiver/testing/fake_window.h"

namespace kobiki {
namespace {

using testing::EventLog;
using testing::FakeArchiver;
using testing::FakeWindow;

class AddFilesTest : public ::testing::Test {
 protected:
  // Fills Words from slot 1 in order, the slots the command reads.
  void Words(std::initializer_list<std::string> words) {
    int slot = 1;
    for (const std::string& w : words) fake.vars.Words[slot++] = w;
  }
  // Queues one dialog reply with result 0, which the command takes as a confirmed save at that
  // path.
  void Confirm(const std::string& path) { fake.dialog.replies.push_back({0, path}); }

  FakeWindow fake;
};

TEST_F(AddFilesTest, TwoFilesTwoRunsInOrder) {
  Words({"/docs/A.TXT", "/docs/B.TXT"});
  Confirm("/arc/NEW.LZH");
  AddFilesToArchive(fake.window, 2);
  EXPECT_EQ(fake.log, (EventLog{"dialog save", "unlha a /arc/NEW.LZH /docs/A.TXT",
                                "unlha a /arc/NEW.LZH /docs/B.TXT"}));
}

TEST_F(AddFilesTest, DialogSettings) {
  Words({"/docs/A.TXT"});
  Confirm("/arc/NEW.LZH");
  AddFilesToArchive(fake.window, 1);
  const auto& shown = fake.dialog.shown.at(0);
  EXPECT_EQ(shown.form, "save");
  EXPECT_EQ(shown.filter, "Lhaﾌｧｲﾙ (*.LZH)|*.LZH|全てのﾌｧｲﾙ(*.*)|*.*|");
  EXPECT_EQ(shown.fileName, "*.LZH");
  EXPECT_EQ(shown.defaultExt, "LZH");
  EXPECT_EQ(shown.initDir, "/docs/");
  EXPECT_EQ(shown.title, "Lhaﾌｧｲﾙに書込み");
  EXPECT_EQ(shown.flags, 4);
  EXPECT_TRUE(shown.cancelError);
  // What later commands inherit from the one dialog.
  EXPECT_EQ(fake.dialog.FileName, "/arc/NEW.LZH");
  EXPECT_EQ(fake.dialog.DefaultExt, "LZH");
}

TEST_F(AddFilesTest, TheInitialFolderIsThePrefixOfTheFirstWord) {
  struct Case {
    std::string firstWord, initDir;
  };
  // The initial folder is everything up to and including the last slash. A lone leading slash
  // gives an empty folder rather than "/".
  const Case cases[] = {{"A.TXT", ""},
                        {"/A.TXT", ""},
                        {"docs/A.TXT", "docs/"},
                        {"/home/me/My Files/a b.txt", "/home/me/My Files/"}};
  for (const Case& c : cases) {
    // Each case gets a fresh window with no reply queued; only the settings the dialog was shown
    // with are checked.
    FakeWindow other;
    other.vars.Words[1] = c.firstWord;
    AddFilesToArchive(other.window, 1);
    EXPECT_EQ(other.dialog.shown.at(0).initDir, c.initDir) << c.firstWord;
  }
}

TEST_F(AddFilesTest, CancelAddsNothingAndShowsNothing) {
  Words({"/docs/A.TXT", "/docs/B.TXT"});
  fake.dialog.replies = {{CommonDialog::kCancelled, ""}};
  AddFilesToArchive(fake.window, 2);
  EXPECT_EQ(fake.log, (EventLog{"dialog save"}));
}

TEST_F(AddFilesTest, ThreeWordsTheSecondFailsOneErrTheThirdStillRuns) {
  Words({"/d/A.TXT", "/d/missing.txt", "/d/C.TXT"});
  fake.archiver.respond = [](const std::string& line) {
    // Only the middle word fails. Its err comes right after its run, and the loop still runs
    // C.TXT.
    if (line.ends_with("missing.txt")) {
      return FakeArchiver::Answer{9, "Cannot read /d/missing.txt.\n"};
    }
    return FakeArchiver::Answer{};
  };
  Confirm("/arc/NEW.LZH");
  AddFilesToArchive(fake.window, 3);
  EXPECT_EQ(fake.log, (EventLog{"dialog save", "unlha a /arc/NEW.LZH /d/A.TXT",
                                "unlha a /arc/NEW.LZH /d/missing.txt", "message err",
                                "unlha a /arc/NEW.LZH /d/C.TXT"}));
  // The engine's trailing newline is dropped from the shown sentence.
  EXPECT_EQ(fake.messages.shown.at(0).second, "Cannot read /d/missing.txt.");
}

TEST_F(AddFilesTest, BlanksAndEmptyWordsReachTheEngineAsWords) {
  Words({"/d/a b.txt", ""});
  Confirm("/my arc/NEW.LZH");
  AddFilesToArchive(fake.window, 2);
  // Words with blanks are quoted and an empty word becomes "", so each run still names exactly one
  // file.
  EXPECT_EQ(fake.archiver.commandLines,
            (std::vector<std::string>{"a \"/my arc/NEW.LZH\" \"/d/a b.txt\"",
                                      "a \"/my arc/NEW.LZH\" \"\""}));
}

TEST_F(AddFilesTest, TwentyWordsTwentyRunsAndNeverPastTheLastSlot) {
  for (int i = 1; i <= 20; ++i) fake.vars.Words[i] = "/d/" + std::to_string(i);
  Confirm("/arc/NEW.LZH");
  AddFilesToArchive(fake.window, 20);
  ASSERT_EQ(fake.archiver.commandLines.size(), 20u);
  EXPECT_EQ(fake.archiver.commandLines.back(), "a /arc/NEW.LZH /d/20");

  fake.archiver.commandLines.clear();
  Confirm("/arc/NEW.LZH");
  // Asked for 25, the command still stops after slot 20.
  AddFilesToArchive(fake.window, 25);
  EXPECT_EQ(fake.archiver.commandLines.size(), 20u);
}

TEST_F(AddFilesTest, TheMousePointerIsLeftAlone) {
  Words({"/d/A.TXT"});
  Confirm("/arc/NEW.LZH");
  AddFilesToArchive(fake.window, 1);
  // No event may touch the mouse pointer, so adding files shows no hourglass.
  for (const std::string& event : fake.log) EXPECT_FALSE(event.starts_with("pointer")) << event;
}

}  // namespace
}  // namespace kobiki
