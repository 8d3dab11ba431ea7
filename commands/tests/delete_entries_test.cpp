/*
 * Tests DeleteSelected against a fake window showing five entry rows. There is one delete run per
 * selected entry, and the folder word comes from the dialog's last FileName. The hourglass is set
 * and reset around the runs, and only rows whose run succeeded leave the list.
 */
#include "commands/delete_entries.h"

#include <gtest/gtest.h>

#include "archiver/testing/fake_window.h"
#include "commands/tests/test_support.h"

namespace kobiki {
namespace {

using testing::EntryRow;
using testing::EventLog;
using testing::FakeArchiver;
using testing::FakeWindow;
using testing::ShowArchive;
using testing::Totals;
using testing::TotalsRow;

class DeleteTest : public ::testing::Test {
 protected:
  // Totals::kNone gives five entry rows, indexes 0 to 4, and no totals row.
  void SetUp() override {
    ShowArchive(fake, {"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT"}, Totals::kNone);
    fake.dialog.FileName = "/arc/TOOLS.LZH";  // as the open command leaves it
  }
  // Lists each row's entry path, with "(totals)" for a row that has none, so tests can compare the
  // whole list at once.
  std::vector<std::string> Entries() const {
    std::vector<std::string> out;
    for (const ListRow& row : fake.list.rows) out.push_back(row.entryPath.value_or("(totals)"));
    return out;
  }
  // Fails only the run whose line ends in that entry, with a sentence that ends in a newline.
  void FailFor(const std::string& entry) {
    fake.archiver.respond = [entry](const std::string& line) {
      if (line.ends_with(" " + entry)) {
        return FakeArchiver::Answer{6, "No entry matches " + entry + ".\n"};
      }
      return FakeArchiver::Answer{};
    };
  }

  FakeWindow fake;
};

TEST_F(DeleteTest, RowsOneAndThreeOfFive) {
  fake.list.selected = {1, 3};
  DeleteSelected(fake.window);
  // The dialog is never shown, because the folder comes from what an earlier command left in
  // FileName.
  EXPECT_EQ(fake.log, (EventLog{"pointer 11", "unlha d /arc/TOOLS.LZH /arc/ B.TXT",
                                "unlha d /arc/TOOLS.LZH /arc/ D.TXT", "pointer 0"}));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"A.TXT", "C.TXT", "E.TXT"}));
  // Each run starts with a buffer size of 20000.
  EXPECT_EQ(fake.archiver.sizes, (std::vector<int32_t>{20000, 20000}));
  EXPECT_TRUE(fake.dialog.shown.empty());
}

TEST_F(DeleteTest, ARowWhoseDeletionFailedStaysInTheList) {
  fake.list.selected = {1, 3};
  FailFor("B.TXT");
  DeleteSelected(fake.window);
  ASSERT_EQ(fake.messages.shown.size(), 1u);
  EXPECT_EQ(fake.messages.shown[0],
            (std::pair<std::string, std::string>{"err", "No entry matches B.TXT."}));
  // The err comes right after the failing run and before D.TXT's run, so one failure does not stop
  // the rest.
  EXPECT_EQ(fake.log[2], "message err");
  EXPECT_EQ(fake.log[3], "unlha d /arc/TOOLS.LZH /arc/ D.TXT");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"A.TXT", "B.TXT", "C.TXT", "E.TXT"}));
}

TEST_F(DeleteTest, TheTotalsRowGetsNoRunAndStays) {
  fake.list.rows.push_back(TotalsRow());
  // All six rows are selected, but the totals row gets no run and stays.
  fake.list.selected = {0, 1, 2, 3, 4, 5};
  DeleteSelected(fake.window);
  EXPECT_EQ(fake.archiver.commandLines.size(), 5u);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"(totals)"}));
}

TEST_F(DeleteTest, NothingSelectedOnlySetsAndResetsTheHourglass) {
  DeleteSelected(fake.window);
  EXPECT_EQ(fake.log, (EventLog{"pointer 11", "pointer 0"}));
  EXPECT_EQ(fake.list.RowCount(), 5);
}

TEST_F(DeleteTest, TheFolderComesFromTheDialogsLastFileName) {
  struct Case {
    std::string dialogFileName, commandLine;
  };
  // An empty FileName gives a lone slash as the folder word, and FileName itself is never changed
  // by the command.
  const Case cases[] = {
      {"/work/X.TXT", "d /arc/TOOLS.LZH /work/ A.TXT"},  // after an extraction
      {"", "d /arc/TOOLS.LZH / A.TXT"},                  // no dialog used yet
      {"/My Files/x", "d /arc/TOOLS.LZH \"/My Files/\" A.TXT"},
  };
  for (const Case& c : cases) {
    FakeWindow other;
    ShowArchive(other, {"A.TXT"}, Totals::kNone);
    other.dialog.FileName = c.dialogFileName;
    other.list.selected = {0};
    DeleteSelected(other.window);
    EXPECT_EQ(other.archiver.commandLines, (std::vector<std::string>{c.commandLine}));
    EXPECT_EQ(other.dialog.FileName, c.dialogFileName);
  }
}

TEST_F(DeleteTest, ALongNameInAFolderIsDeletedByItsListedPath) {
  // The second row's path is a prefix of the first, so only the exact listed path may decide which
  // rows leave.
  fake.list.rows = {EntryRow("docs/a rather long name.txt"), EntryRow("docs/a rather lo")};
  fake.list.selected = {0};
  DeleteSelected(fake.window);
  EXPECT_EQ(fake.archiver.commandLines,
            (std::vector<std::string>{"d /arc/TOOLS.LZH /arc/ \"docs/a rather long name.txt\""}));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"docs/a rather lo"}));
}

TEST_F(DeleteTest, RowsSharingAListedPathLeaveTogetherAfterOneRun) {
  // The engine deletes every entry with the path, so no row may outlive it.
  fake.list.rows = {EntryRow("A.TXT"), EntryRow("B.TXT"), EntryRow("A.TXT")};
  fake.list.selected = {0, 2};
  DeleteSelected(fake.window);
  EXPECT_EQ(fake.archiver.commandLines, (std::vector<std::string>{"d /arc/TOOLS.LZH /arc/ A.TXT"}));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"B.TXT"}));

  // Selecting only the second A.TXT row still removes both rows with that path.
  fake.list.rows = {EntryRow("A.TXT"), EntryRow("B.TXT"), EntryRow("A.TXT")};
  fake.list.selected = {2};
  DeleteSelected(fake.window);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"B.TXT"}));
}

}  // namespace
}  // namespace kobiki
