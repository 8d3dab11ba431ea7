// The real window on the real engine: archives of the shared corpus open
// through start-up and through OPEN, and show the rows that `kobiki-lha l`
// gives for them, with the listing on the clipboard.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <chrono>

#include "app/engine_archiver.h"
#include "app/form1.h"
#include "app/start_up.h"
#include "app/tests/qt_test_support.h"
#include "archiver/list_archive.h"
#include "archiver/parse_listing.h"
#include "lha/format/display_width.h"
#include "testing/archive_builder.h"
#include "testing/files.h"
#include "testing/paths.h"
#include "testing/run_program.h"
#include "testing/temp_folder.h"
#include "testing/text_encoding.h"

namespace kobiki {
namespace {

using testing::CorpusPath;
using testing::ProgramRun;

// Runs the command-line tool's "l" command on the archive; its output is the reference listing
// that the window's rows and clipboard are checked against.
ProgramRun ListWithTool(const std::string& archive) {
  return testing::RunProgram(testing::ToolProgram({"l", archive}));
}

// Stored entries with level-2 headers and names in Shift-JIS, as Japanese
// tools write them, dated 1997-04-01 12:00 in this machine's time zone.
std::string WriteJapaneseNamesArchive(const testing::TempFolder& folder) {
  using testing::ShiftJis;
  // One entry to write; an empty folder puts the file at the top of the archive.
  struct File {
    const char* folder;
    const char* name;
    std::string contents;
  };
  const File files[] = {
      {"", "README.TXT", "Kobiki sample archive.\r\n"},
      {"", "説明書.txt", ShiftJis("こびき: LHA 書庫の中を見るプログラム。\r\n")},
      {"docs", "使い方.txt", ShiftJis("ｵｰﾌﾟﾝ で書庫を開き、行を選んで 解凍 します。\r\n")},
      {"docs", "HISTORY.TXT", "1.00  first release\r\n"},
  };
  std::vector<testing::FixtureEntry> entries;
  for (const File& file : files) {
    testing::FixtureEntry entry = testing::StoredFile(2, ShiftJis(file.name), file.contents);
    // Only entries with a folder get a directory field: the folder name in Shift-JIS, ended by the
    // byte \xFF.
    if (*file.folder) entry.directory = ShiftJis(file.folder) + "\xFF";
    // LocalTime makes the stored time follow this machine's zone, so the tool and the window both
    // read back the same clock time.
    entry.time = static_cast<std::uint32_t>(testing::LocalTime(1997, 4, 1, 12, 0, 0));
    entries.push_back(entry);
  }
  return testing::WriteArchive(folder / "japanese_names.lzh", entries);
}

// Runs start-up as a launch with these arguments would. No environment variable is visible and the
// header text is discarded, so only the arguments decide what opens.
void Start(Form1& form, const std::vector<std::string>& arguments) {
  StartUpContext context;
  context.arguments = arguments;
  context.environment = [](const char*) -> const char* { return nullptr; };
  context.setHeaderText = [](const std::string&) {};
  StartUp(form.window(), context);
}

// The window's rows must be what the tool's listing gives, and the
// clipboard must hold that listing.
void ExpectRowsOfTool(Form1& form, const std::string& archive) {
  const ProgramRun tool = ListWithTool(archive);
  EXPECT_EQ(tool.exitStatus, 0) << archive << ": " << tool;
  // ListingRows parses the tool's output into rows of text and entry path. At least two rows are
  // required, one entry and the totals row, so an empty parse cannot pass.
  const std::vector<ListRow> expected = ListingRows(tool.out);
  ASSERT_GE(expected.size(), 2u) << archive;
  ASSERT_EQ(form.List1().RowCount(), static_cast<int>(expected.size())) << archive;
  for (int i = 0; i < form.List1().RowCount(); ++i) {
    EXPECT_EQ(form.List1().Row(i).text, expected[i].text) << archive << " row " << i;
    EXPECT_EQ(form.List1().Row(i).entryPath, expected[i].entryPath) << archive << " row " << i;
  }
  // The last row must be the totals row, and the clipboard must hold the tool's output exactly.
  EXPECT_TRUE(form.List1().Row(form.List1().RowCount() - 1).isTotals);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), tool.out) << archive;
}

// engine is declared before form, so it is constructed first and destroyed last; form is built
// from it.
struct EndToEndTest : testing::WithApplication, ::testing::Test {
  EngineArchiver engine;
  Form1 form{engine};
};

TEST_F(EndToEndTest, StartUpListsCorpusArchivesAsTheToolDoes) {
  const char* archives[] = {
      "explzh_723/h2_subdir.lzh", "lha_unix114i/h0_lh5.lzh", "lha_amiga_122/lh0_dirs_bug.lzh",
      "lha_os2_208/h3_lh5.lzh",   "lharc113/lh1.lzh",        "unlha32/lhx_long.lzh",
      "regression/dotdot.lzh",    "regression/multiple.lzh",
  };
  for (const char* archive : archives) {
    // A new window for each archive, so no row from the previous archive can remain.
    Form1 window(engine);
    const std::string path = CorpusPath(archive);
    Start(window, {path});
    EXPECT_EQ(window.window().vars.ArchivePath, path);
    ExpectRowsOfTool(window, path);
  }
  // One archive is also checked against fixed text, so a fault shared by tool and window still
  // shows. Row 2 must carry the entry's full path through both subfolders.
  Form1 window(engine);
  Start(window, {CorpusPath("explzh_723/h2_subdir.lzh")});
  ASSERT_EQ(window.List1().RowCount(), 4);
  EXPECT_EQ(window.List1().Row(2).text,
            "hello.txt            12         12   100% 10-01-01 05:00:00");
  EXPECT_EQ(window.List1().Row(2).entryPath, "subdir/subdir2/hello.txt");
}

TEST_F(EndToEndTest, JapaneseNamesStandInTheirColumns) {
  const testing::TempFolder folder;
  const std::string sample = WriteJapaneseNamesArchive(folder);
  Start(form, {sample});
  ExpectRowsOfTool(form, sample);
  // Four files and the totals row. Row 1 is stored, and its contents are 40 bytes in Shift-JIS,
  // hence 40, 40 and 100%. Its three full-width characters take two columns each, so the name
  // fills the same 10 columns as README.TXT and the row measures 59 columns.
  ASSERT_EQ(form.List1().RowCount(), 5);
  EXPECT_EQ(form.List1().Row(1).text,
            "説明書.txt           40         40   100% 97-04-01 12:00:00");
  EXPECT_EQ(lha::DisplayColumns(form.List1().Row(1).text), 59);
  EXPECT_EQ(form.List1().Row(2).entryPath, "docs/使い方.txt");
}

TEST_F(EndToEndTest, OpenThroughTheDialogListsAnyChosenFile) {
  // A .pma archive, so the dialog's filter must not stop a file of another type from being listed.
  const std::string archive = CorpusPath("pmarc2/pm2.pma");
  // Fills the Open dialog's name field with the archive path and accepts. Any other modal has no
  // such field and is closed, so the test cannot hang.
  testing::ModalDriver driver([&](QWidget* modal) {
    auto* edit = modal->findChild<QLineEdit*>("fileNameEdit");
    if (!edit) {
      modal->close();
      return;
    }
    edit->setText(QString::fromStdString(archive));
    static_cast<QDialog*>(modal)->accept();
  });
  form.findChild<QAction*>("OPEN")->trigger();
  EXPECT_FALSE(driver.timedOut());
  EXPECT_EQ(form.window().vars.ArchivePath, archive);
  ExpectRowsOfTool(form, archive);
}

// Closes the "err" box that shows, noting its detailed text.
struct ErrBoxReader {
  QString text, detail;
  void operator()(QWidget* modal) {
    // Only a message box has text to note; every modal is closed either way.
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      text = box->text();
      detail = box->detailedText();
    }
    modal->close();
  }
};

TEST_F(EndToEndTest, AFailedListingShowsWhatWasReadThenErrWithTheEnginesSentence) {
  struct Case {
    std::string path;
    std::string sentenceHolds;
    int rows;
  };
  // Each case gives the path, a piece its error sentence must contain, and how many rows stay. The
  // truncated archive keeps the 2 rows read before the failure; a text file and a missing path
  // leave none.
  const Case cases[] = {
      {CorpusPath("regression/truncated.lzh"), "truncated", 2},
      {CorpusPath("README.md"), "README.md", 0},
      {"/no/such/archive.lzh", "archive.lzh", 0},
  };
  for (const Case& c : cases) {
    ErrBoxReader box;
    testing::ModalDriver driver(std::ref(box));
    // A row left from before must be cleared, or each count would be one higher.
    form.List1().AddRow({"an old row", std::nullopt, false});
    form.window().vars.ArchivePath = c.path;
    ListArchive(form.window());
    EXPECT_FALSE(driver.timedOut());
    EXPECT_EQ(box.text, "err") << c.path;
    EXPECT_TRUE(box.detail.contains(QString::fromStdString(c.sentenceHolds)))
        << c.path << ": " << box.detail.toStdString();
    EXPECT_EQ(form.List1().RowCount(), c.rows) << c.path;
    // The busy cursor must also be restored after a failure.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
}

TEST(ProgramTest, VersionAndHelpAnswerWithoutAWindow) {
  // Runs the built program itself with a 10-second deadline; neither option may open a window.
  testing::Program program({testing::BuildPath("kobiki"), "--version"});
  program.deadline = std::chrono::seconds(10);
  const ProgramRun version = testing::RunProgram(program);
  ASSERT_TRUE(version.started && !version.timedOut) << version;
  EXPECT_EQ(version.exitStatus, 0) << version;
  EXPECT_EQ(version.out, "Kobiki " KOBIKI_VERSION "\n");

  // Reuses the same program, swapping only the last argument.
  program.argv.back() = "--help";
  const ProgramRun help = testing::RunProgram(program);
  ASSERT_TRUE(help.started && !help.timedOut) << help;
  EXPECT_EQ(help.exitStatus, 0) << help;
  EXPECT_NE(help.out.find("--version"), std::string::npos);
}

}  // namespace
}  // namespace kobiki
