/*
 * Tests what a drop on the window does. It checks how MeaningOfDrop chooses among opening, adding
 * and nothing, and what DropFiles does, read from the fake window's event log. In that log, the
 * fake question records its answer and the fake archiver records each run. A list run returns a
 * one-entry listing.
 */
#include "commands/drop_files.h"

#include <gtest/gtest.h>

#include "archiver/testing/fake_window.h"
#include "archiver/tests/listing_text.h"
#include "commands/tests/test_support.h"

namespace kobiki {
namespace {

using testing::EventLog;
using testing::FakeArchiver;
using testing::FakeWindow;

// Answers with `answer`, keeps each text it was asked and logs the answer in the window's own log,
// so the question's place among the other events can be checked.
class FakeQuestion : public Question {
 public:
  explicit FakeQuestion(EventLog& log) : log_(log) {}
  bool answer = true;
  std::vector<std::string> asked;
  bool AskYesNo(const std::string& text) override {
    asked.push_back(text);
    log_.push_back(std::string("question ") + (answer ? "yes" : "no"));
    return answer;
  }

 private:
  EventLog& log_;
};

// A title, one entry line for A.TXT and a totals line, so an archive that is listed again shows
// A.TXT where ShowArchive put OLD.TXT.
const std::string kListing = std::string(testing::kTitle) + testing::kSeparator +
                             testing::EntryLine({"A.TXT"}) + testing::kSeparator +
                             testing::TotalsLine(1);

struct DropFixture : ::testing::Test {
  FakeWindow w;
  FakeQuestion question{w.log};
  void SetUp() override {
    // Runs whose line starts with "l " get kListing; any other run succeeds with a short message.
    w.archiver.respond = [](const std::string& line) {
      return FakeArchiver::Answer{0, line.starts_with("l ") ? kListing : "1 entries added."};
    };
  }
  void ShowArchive() { testing::ShowArchive(w, {"OLD.TXT"}, testing::Totals::kShown); }
};

TEST(MeaningOfDropTest, OneArchiveOpensAndOtherFilesGoIntoTheOpenArchive) {
  using enum DropMeaning;
  struct Case {
    std::vector<std::string> files;
    std::string archivePath;
    DropMeaning meaning;
  };
  // One archive name opens even when an archive is open, and two archive names are files to add.
  // With no archive open, one file of any name opens and several mean nothing.
  const Case cases[] = {
      {{}, "/arc/TOOLS.LZH", kNothing},
      {{}, "", kNothing},
      {{"/arc/new.lzh"}, "", kOpenArchive},
      {{"/arc/new.lzh"}, "/arc/TOOLS.LZH", kOpenArchive},
      {{"/arc/NEW.LHA"}, "/arc/TOOLS.LZH", kOpenArchive},
      {{"/arc/new.Lzs"}, "/arc/TOOLS.LZH", kOpenArchive},
      {{"/doc/a.txt"}, "/arc/TOOLS.LZH", kAddFiles},
      {{"/doc/a.txt", "/doc/b.txt"}, "/arc/TOOLS.LZH", kAddFiles},
      {{"/arc/a.lzh", "/arc/b.lzh"}, "/arc/TOOLS.LZH", kAddFiles},  // two are files to add
      {{"/doc/archive-by-content"}, "", kOpenArchive},              // nothing to add it to
      {{"/doc/a.txt", "/doc/b.txt"}, "", kNothing},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MeaningOfDrop(c.files, c.archivePath), c.meaning)
        << (c.files.empty() ? "(none)" : c.files[0]) << " on '" << c.archivePath << "'";
  }
}

TEST_F(DropFixture, AnArchiveIsOpenedAsOpenWouldWithoutAQuestion) {
  ShowArchive();
  DropFiles(w.window, question, {"/arc/other.lzh"});
  EXPECT_EQ(w.vars.ArchivePath, "/arc/other.lzh");
  // No question is asked, and the open goes through the listing just as OPEN does.
  EXPECT_EQ(w.log, (EventLog{"pointer 11", "unlha l /arc/other.lzh", "clipboard", "pointer 0"}));
  ASSERT_EQ(w.list.rows.size(), 2u);
  EXPECT_EQ(w.list.rows[0].entryPath, "A.TXT");
}

TEST_F(DropFixture, FilesAreAddedInOneRunAfterYesAndTheListIsReadAgain) {
  ShowArchive();
  std::vector<std::string> files;
  std::string expected = "a /arc/TOOLS.LZH";
  // Twenty-six files go in one run, more than the 20 command-line words, and the last one is
  // quoted for its blank.
  for (int i = 1; i <= 25; ++i) {  // more than the 20 words of the command line
    files.push_back("/doc/f" + std::to_string(i) + ".txt");
    expected += " " + files.back();
  }
  files.push_back("/doc/My Notes/-x.txt");
  expected += " \"/doc/My Notes/-x.txt\"";
  DropFiles(w.window, question, files);

  // The add and the new listing each get their own hourglass, the buffer size stays at 20000 and
  // ArchivePath is unchanged.
  EXPECT_EQ(w.log, (EventLog{"question yes", "pointer 11", "unlha " + expected, "pointer 0",
                             "pointer 11", "unlha l /arc/TOOLS.LZH", "clipboard", "pointer 0"}));
  EXPECT_EQ(w.vars.BufferSize, 20000);
  EXPECT_EQ(w.vars.ArchivePath, "/arc/TOOLS.LZH");
  EXPECT_TRUE(w.messages.shown.empty());
  EXPECT_EQ(w.list.rows.at(0).entryPath, "A.TXT");
}

TEST_F(DropFixture, NoLeavesTheArchiveAndTheListAlone) {
  ShowArchive();
  question.answer = false;
  DropFiles(w.window, question, {"/doc/a.txt", "/doc/b.txt"});
  // After no, nothing follows the answer and the old rows stay.
  EXPECT_EQ(w.log, EventLog{"question no"});
  EXPECT_EQ(w.list.rows.at(0).entryPath, "OLD.TXT");
}

TEST_F(DropFixture, AFailedAddShowsErrWithTheReasonAndListsNothing) {
  ShowArchive();
  w.archiver.respond = [](const std::string&) {
    return FakeArchiver::Answer{9, "Cannot read /doc/gone.txt: No such file or directory\n"};
  };
  DropFiles(w.window, question, {"/doc/a.txt", "/doc/gone.txt"});
  // A failed add shows err inside the hourglass and skips the new listing, so the list still shows
  // OLD.TXT.
  EXPECT_EQ(w.log, (EventLog{"question yes", "pointer 11",
                             "unlha a /arc/TOOLS.LZH /doc/a.txt /doc/gone.txt", "message err",
                             "pointer 0"}));
  ASSERT_EQ(w.messages.shown.size(), 1u);
  EXPECT_EQ(w.messages.shown[0].second, "Cannot read /doc/gone.txt: No such file or directory");
  EXPECT_EQ(w.list.rows.at(0).entryPath, "OLD.TXT");
}

TEST_F(DropFixture, AFolderHandedOverWithAClosingSlashIsAddedNotTakenAsBaseFolder) {
  ShowArchive();
  DropFiles(w.window, question, {"/doc/tree/", "/doc/a.txt"});
  ASSERT_FALSE(w.archiver.commandLines.empty());
  // The closing slash is dropped, so the folder reaches the engine as an ordinary file word.
  EXPECT_EQ(w.archiver.commandLines[0], "a /arc/TOOLS.LZH /doc/tree /doc/a.txt");
}

TEST_F(DropFixture, SeveralFilesOnAnEmptyWindowDoNothing) {
  DropFiles(w.window, question, {"/doc/a.txt", "/doc/b.txt"});
  // With no archive open, two files mean nothing: no question, no run and no hourglass.
  EXPECT_TRUE(w.log.empty());
}

TEST(AddDroppedFilesQuestionTest, NamesTheArchiveTheEntriesAndThatSamePathsAreReplaced) {
  const std::string text = AddDroppedFilesQuestion("/arc/TOOLS.LZH", {"/doc/a.txt", "/doc/tree"});
  EXPECT_NE(text.find("/arc/TOOLS.LZH"), std::string::npos);
  EXPECT_NE(text.find("2 個を追加しますか"), std::string::npos);
  EXPECT_NE(text.find("  a.txt\n  tree\n"), std::string::npos);
  // Only each file's last component is listed, not its folder.
  EXPECT_EQ(text.find("/doc/"), std::string::npos);  // entries get the last component
  EXPECT_NE(text.find("同じパスの項目があるときは、その項目を置き換えます"), std::string::npos);

  std::vector<std::string> many;
  for (int i = 1; i <= 13; ++i) many.push_back("/doc/f" + std::to_string(i));
  const std::string long_text = AddDroppedFilesQuestion("/arc/TOOLS.LZH", many);
  // With 13 files, ten are listed and one line counts the remaining three, so f11 never appears.
  EXPECT_NE(long_text.find("  f10\n  ほか 3 個\n"), std::string::npos);
  EXPECT_EQ(long_text.find("f11"), std::string::npos);
}

}  // namespace
}  // namespace kobiki
