// The real window on the real engine: archives of the shared corpus open
// through start-up and through OPEN, and show the rows that `kobiki-lha l`
// gives for them, with the listing on the clipboard.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTemporaryDir>

#include "app/engine_archiver.h"
#include "app/form1.h"
#include "app/start_up.h"
#include "app/tests/qt_test_support.h"
#include "archiver/list_archive.h"
#include "archiver/parse_listing.h"
#include "lha/format/display_width.h"

namespace kobiki {
namespace {

struct ToolListing {
  int exitCode;
  std::string output;
};

ToolListing ListWithTool(const std::string& archive) {
  QProcess tool;
  tool.start(KOBIKI_BINARY_DIR "/kobiki-lha", {"l", QString::fromStdString(archive)});
  tool.waitForFinished(30000);
  return {tool.exitCode(), tool.readAllStandardOutput().toStdString()};
}

std::string Corpus(const std::string& name) { return std::string(KOBIKI_CORPUS_DIR) + "/" + name; }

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
  const ToolListing tool = ListWithTool(archive);
  EXPECT_EQ(tool.exitCode, 0) << archive;
  const std::vector<ListRow> expected = ListingRows(tool.output);
  ASSERT_GE(expected.size(), 2u) << archive;
  ASSERT_EQ(form.List1().RowCount(), static_cast<int>(expected.size())) << archive;
  for (int i = 0; i < form.List1().RowCount(); ++i) {
    EXPECT_EQ(form.List1().Row(i).text, expected[i].text) << archive << " row " << i;
    EXPECT_EQ(form.List1().Row(i).entryPath, expected[i].entryPath) << archive << " row " << i;
  }
  EXPECT_TRUE(form.List1().Row(form.List1().RowCount() - 1).isTotals);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), tool.output) << archive;
}

struct EndToEndTest : testing::WithApplication, ::testing::Test {
  EngineArchiver engine;
  Form1 form{engine};
};

TEST_F(EndToEndTest, StartUpListsCorpusArchivesAsTheToolDoes) {
  const char* archives[] = {
      "explzh_723/h2_subdir.lzh",   "lha_unix114i/h0_lh5.lzh", "lha_amiga_122/lh0_dirs_bug.lzh",
      "lha_os2_208/h3_lh5.lzh",     "lharc113/lh1.lzh",        "unlha32/lhx_long.lzh",
      "regression/dotdot.lzh",      "regression/multiple.lzh",
  };
  for (const char* archive : archives) {
    Form1 window(engine);
    const std::string path = Corpus(archive);
    Start(window, {path});
    EXPECT_EQ(window.window().vars.ArchivePath, path);
    ExpectRowsOfTool(window, path);
  }
  Form1 window(engine);
  Start(window, {Corpus("explzh_723/h2_subdir.lzh")});
  ASSERT_EQ(window.List1().RowCount(), 4);
  EXPECT_EQ(window.List1().Row(2).text,
            "hello.txt            12         12   100% 10-01-01 05:00:00");
  EXPECT_EQ(window.List1().Row(2).entryPath, "subdir/subdir2/hello.txt");
}

TEST_F(EndToEndTest, JapaneseNamesStandInTheirColumns) {
  const std::string sample = KOBIKI_SOURCE_DIR "/app/tests/fixtures/japanese_names.lzh";
  Start(form, {sample});
  ExpectRowsOfTool(form, sample);
  ASSERT_EQ(form.List1().RowCount(), 5);
  EXPECT_EQ(form.List1().Row(1).text, "説明書.txt           40         40   100% 97-04-01 12:00:00");
  EXPECT_EQ(lha::DisplayColumns(form.List1().Row(1).text), 59);
  EXPECT_EQ(form.List1().Row(2).entryPath, "docs/使い方.txt");
}

TEST_F(EndToEndTest, OpenThroughTheDialogListsAnyChosenFile) {
  const std::string archive = Corpus("pmarc2/pm2.pma");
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
  const Case cases[] = {
      {Corpus("regression/truncated.lzh"), "truncated", 2},
      {Corpus("README.md"), "README.md", 0},
      {"/no/such/archive.lzh", "archive.lzh", 0},
  };
  for (const Case& c : cases) {
    ErrBoxReader box;
    testing::ModalDriver driver(std::ref(box));
    form.List1().AddRow({"an old row", std::nullopt, false});
    form.window().vars.ArchivePath = c.path;
    ListArchive(form.window());
    EXPECT_FALSE(driver.timedOut());
    EXPECT_EQ(box.text, "err") << c.path;
    EXPECT_TRUE(box.detail.contains(QString::fromStdString(c.sentenceHolds)))
        << c.path << ": " << box.detail.toStdString();
    EXPECT_EQ(form.List1().RowCount(), c.rows) << c.path;
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  }
}

TEST(ProgramTest, VersionAndHelpAnswerWithoutAWindow) {
  QProcess program;
  program.setProcessEnvironment(QProcessEnvironment::systemEnvironment());
  program.start(KOBIKI_BINARY_DIR "/kobiki", {"--version"});
  ASSERT_TRUE(program.waitForFinished(10000));
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_EQ(program.readAllStandardOutput().toStdString(), "Kobiki " KOBIKI_VERSION "\n");

  program.start(KOBIKI_BINARY_DIR "/kobiki", {"--help"});
  ASSERT_TRUE(program.waitForFinished(10000));
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_TRUE(program.readAllStandardOutput().contains("--version"));
}

}  // namespace
}  // namespace kobiki
