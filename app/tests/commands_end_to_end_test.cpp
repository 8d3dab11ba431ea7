// The commands from the real window on the real engine, checked against
// Debian's lhasa as a black box: extraction of selected rows and of every
// row, deletion, viewing with fake editors on PATH, and adding the files
// named at start-up.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <algorithm>
#include <filesystem>
#include <map>
#include <thread>

#include "app/engine_archiver.h"
#include "app/form1.h"
#include "app/start_up.h"
#include "app/tests/qt_test_support.h"
#include "commands/tests/fake_desktop.h"
#include "commands/tests/test_support.h"
#include "testing/paths.h"
#include "testing/run_program.h"

namespace kobiki {
namespace {

namespace fs = std::filesystem;
using testing::CorpusPath;
using testing::FakeDesktop;
using testing::Program;
using testing::ProgramRun;
using testing::ReadFile;
using testing::RegularFilesWithoutCase;
using testing::RunProgram;
using testing::ToolProgram;
using testing::WriteFile;
using Files = std::map<std::string, std::string>;  // lower-cased relative path -> contents

// Extracts `archive` with lhasa into `folder`, which is made if missing, and returns its regular
// files keyed by lower-cased relative path. This is the reference that every extraction here is
// compared with. A nonzero exit fails the test, but whatever files were found are still returned.
Files LhasaExtraction(const std::string& archive, const fs::path& folder) {
  fs::create_directories(folder);
  const ProgramRun run = RunProgram(Program({"lhasa", "-xw=" + folder.string(), archive}));
  EXPECT_EQ(run.exitStatus, 0) << run;
  return RegularFilesWithoutCase(folder);
}

// An archive written by our engine from `files` (relative path -> contents),
// stored with their folders.
void MakeArchive(const fs::path& archive, const Files& files, const fs::path& work) {
  // The words are the tool's "a" command, the archive, the base folder with a trailing '/', and
  // then each file's full path under it. The base folder is removed afterwards, so only the
  // archive is left in `work`.
  const fs::path base = work / "base";
  std::vector<std::string> arguments{"a", archive.string(), base.string() + "/"};
  for (const auto& [name, contents] : files) {
    WriteFile(base / name, contents);
    arguments.push_back((base / name).string());
  }
  // On failure, ASSERT_EQ returns only from this helper, so the calling test goes on and fails
  // later at its own checks.
  const ProgramRun run = RunProgram(ToolProgram(arguments));
  ASSERT_EQ(run.exitStatus, 0) << run;
  fs::remove_all(base);
}

// Answers every modal widget that shows: a file dialog gets the next path
// typed into its name field and is confirmed; a message box is read and
// closed.
struct DialogAnswers {
  // These are used from the front, one per file dialog. Once they run out, any further file dialog
  // is closed unanswered.
  std::vector<std::string> paths;
  // The window title of each answered file dialog, in order, lets a test check which dialog its
  // command opened.
  std::vector<std::string> titles;
  // The text and detailed text of each message box, in order. The window's "err" boxes carry their
  // reason in the detail.
  std::vector<std::pair<std::string, std::string>> messages;

  // Message boxes are tested first. Any other modal without the name field, and any file dialog
  // once `paths` is empty, is closed so that the command never waits on it.
  void operator()(QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      messages.emplace_back(box->text().toStdString(), box->detailedText().toStdString());
      box->close();
      return;
    }
    // Qt's widget-based file dialog names its file name field "fileNameEdit". The answer is typed
    // there as a user would type it.
    auto* edit = modal->findChild<QLineEdit*>("fileNameEdit");
    if (!edit || paths.empty()) {
      modal->close();
      return;
    }
    titles.push_back(modal->windowTitle().toStdString());
    edit->setText(QString::fromStdString(paths.front()));
    paths.erase(paths.begin());
    // Accepting takes the typed name as the dialog's choice, as the dialog's own accept button
    // would.
    static_cast<QDialog*>(modal)->accept();
  }
};

// This is the limit, in milliseconds, given to each ModalDriver. A command still showing dialogs
// past it shows up as timedOut().
constexpr int kDialogLimitMs = 20000;

// WithApplication is the first base, so the Qt application exists before the members below, form
// among them, are built.
class CommandsEndToEnd : public testing::WithApplication, public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(fs::is_directory(temp.path())); }
  // Viewing moves the process's current folder (see the viewing test's last check), so each test's
  // end restores the start folder. Without this, later tests would resolve relative paths inside a
  // removed temporary folder.
  void TearDown() override { fs::current_path(startFolder); }

  // With no name, this gives the temporary folder itself.
  fs::path Temp(const std::string& name = "") const { return temp.path() / name; }

  // Triggers a menu item of FILES and answers its dialogs.
  void Choose(const char* item) {
    // The driver holds `answers` by reference, so the paths it uses up and the boxes it records
    // are visible to the test after the trigger.
    testing::ModalDriver driver(std::ref(answers), kDialogLimitMs);
    QAction* action = form.findChild<QAction*>(item);
    ASSERT_NE(action, nullptr) << item;
    // The command's dialogs are shown inside this call, which is why the driver must live across
    // it.
    action->trigger();
    EXPECT_FALSE(driver.timedOut()) << item;
  }
  void Open(const std::string& archive) {
    // The single path answers the OPEN file dialog. ArchivePath equal to that same string shows
    // the window took the name as typed.
    answers.paths = {archive};
    Choose("OPEN");
    ASSERT_EQ(form.window().vars.ArchivePath, archive);
  }
  // Each row is added to the current selection, so calls accumulate rather than replace.
  void Select(std::initializer_list<int> rows) {
    for (int row : rows) {
      form.List1().selectionModel()->select(form.List1().model()->index(row, 0),
                                            QItemSelectionModel::Select);
    }
  }
  std::vector<std::string> EntryPaths() {
    std::vector<std::string> paths;
    for (int i = 0; i < form.List1().RowCount(); ++i) {
      // The totals row names no entry and appears as "(totals)", so its place at the end of the
      // list is checked too.
      paths.push_back(form.List1().Row(i).entryPath.value_or("(totals)"));
    }
    return paths;
  }

  // This is taken at construction, before any command can move the current folder.
  fs::path startFolder = fs::current_path();
  testing::TempFolder temp;
  // The engine is declared before the form, so it is built first and destroyed after the form that
  // uses it.
  EngineArchiver engine;
  Form1 form{engine};
  DialogAnswers answers;
};

// The set covers a blank in a name, 3005 bytes in a file one folder down, and double quotes two
// folders down. README.TXT is upper case, while the lhasa keys come back lower-cased as
// "readme.txt".
const Files kMadeFiles = {
    {"README.TXT", "read me first\n"},
    {"a b.txt", "a name with a blank\n"},
    {"docs/a rather long name.txt", std::string(3000, 'x') + "long\n"},
    {"docs/deep/say \"hi\".txt", "quoted\n"},
};

TEST_F(CommandsEndToEnd, ExtractAllGivesWhatLhasaGives) {
  const fs::path made = Temp("made.lzh");
  MakeArchive(made, kMadeFiles, Temp("work"));
  // The archive made by our own engine comes first, followed by three corpus archives written by
  // other LHA programs.
  const std::string archives[] = {made.string(), CorpusPath("explzh_723/h2_subdir.lzh"),
                                  CorpusPath("lha255e/subdir.lzh"), CorpusPath("lharc113/lh1.lzh")};
  int n = 0;
  for (const std::string& archive : archives) {
    SCOPED_TRACE(archive);
    // Folders are numbered from 1, so each archive gets its own folder, and each name holds a
    // blank ("all 1", "all 2", ...).
    const fs::path ours = Temp("all " + std::to_string(++n));  // a folder with a blank
    fs::create_directories(ours);
    Open(archive);
    // ALLF's dialog yields a folder: the typed name is ours/x.txt, and the files are then expected
    // directly in `ours`.
    answers.paths = {(ours / "x.txt").string()};
    Choose("ALLF");
    // titles.back() is ALLF's dialog, because the OPEN dialog's title was recorded before it.
    EXPECT_EQ(answers.titles.back(), "作業ディレクトリ");
    EXPECT_TRUE(answers.messages.empty()) << answers.messages.front().second;
    const Files expected = LhasaExtraction(archive, Temp("lhasa " + std::to_string(n)));
    // This guards against both sides being empty and comparing equal.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(RegularFilesWithoutCase(ours), expected);
  }
}

TEST_F(CommandsEndToEnd, ExtractSelectedGivesExactlyTheSelectedEntries) {
  const fs::path made = Temp("made.lzh");
  MakeArchive(made, kMadeFiles, Temp("work"));
  Open(made.string());
  // The four files plus the totals row make 5 rows.
  ASSERT_EQ(form.List1().RowCount(), 5);
  // Rows follow the archive's order; pick the long name in a folder, the
  // quoted one and the totals row, which names nothing.
  std::vector<int> wanted;
  for (int i = 0; i < form.List1().RowCount(); ++i) {
    const auto path = form.List1().Row(i).entryPath;
    // A null path is the totals row. It is selected so the command must ignore it, but it is kept
    // out of `wanted`.
    if (!path || *path == "docs/a rather long name.txt" || *path == "docs/deep/say \"hi\".txt") {
      Select({i});
      if (path) wanted.push_back(i);
    }
  }
  ASSERT_EQ(wanted.size(), 2u);

  const fs::path ours = Temp("My Files");
  fs::create_directories(ours);
  answers.paths = {(ours / "x.txt").string()};
  // FREE extracts the selected rows. The folder must hold exactly the two chosen files under their
  // folders, with nothing from the totals row.
  Choose("FREE");
  EXPECT_TRUE(answers.messages.empty());

  const Files all = LhasaExtraction(made.string(), Temp("lhasa"));
  const Files expected = {*all.find("docs/a rather long name.txt"),
                          *all.find("docs/deep/say \"hi\".txt")};
  EXPECT_EQ(RegularFilesWithoutCase(ours), expected);
}

TEST_F(CommandsEndToEnd, DeleteRowsOneAndThreeOfFive) {
  const fs::path archive = Temp("five.lzh");
  MakeArchive(
      archive,
      {{"A.TXT", "a\n"}, {"B.TXT", "b\n"}, {"C.TXT", "c\n"}, {"D.TXT", "d\n"}, {"E.TXT", "e\n"}},
      Temp("work"));
  Open(archive.string());
  ASSERT_EQ(EntryPaths(),
            (std::vector<std::string>{"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT", "(totals)"}));
  // Row 0's text must be unchanged after the deletion, so a row kept in place keeps its listing
  // line.
  const std::string row0 = form.List1().Row(0).text;
  // Rows 1 and 3 are B.TXT and D.TXT.
  Select({1, 3});
  Choose("DEL");
  EXPECT_TRUE(answers.messages.empty());
  EXPECT_EQ(EntryPaths(), (std::vector<std::string>{"A.TXT", "C.TXT", "E.TXT", "(totals)"}));
  EXPECT_EQ(form.List1().Row(0).text, row0);

  EXPECT_EQ(LhasaExtraction(archive.string(), Temp("lhasa")),
            (Files{{"a.txt", "a\n"}, {"c.txt", "c\n"}, {"e.txt", "e\n"}}));
  // lhasa -t checks that the rewritten archive still tests clean, not only that it extracts.
  const ProgramRun test = RunProgram(Program({"lhasa", "-t", archive.string()}));
  EXPECT_EQ(test.exitStatus, 0) << test;
}

TEST_F(CommandsEndToEnd, AFailedDeletionKeepsItsRowAndSaysWhy) {
  const fs::path archive = Temp("two.lzh");
  MakeArchive(archive, {{"A.TXT", "a\n"}, {"B.TXT", "b\n"}}, Temp("work"));
  Open(archive.string());
  // Another program removes B.TXT behind the window's back.
  const ProgramRun deletion = RunProgram(ToolProgram({"d", archive.string(), "B.TXT"}));
  ASSERT_EQ(deletion.exitStatus, 0) << deletion;
  Select({0, 1});
  Choose("DEL");
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_EQ(answers.messages[0].first, "err");
  EXPECT_NE(answers.messages[0].second.find("B.TXT"), std::string::npos)
      << answers.messages[0].second;
  // A.TXT was deleted, and only the row whose deletion failed stays, ahead of the totals row.
  EXPECT_EQ(EntryPaths(), (std::vector<std::string>{"B.TXT", "(totals)"}));
}

TEST_F(CommandsEndToEnd, ViewingTwoRowsExtractsIntoAPrivateFolderAndOpensEachInTheEditor) {
  const fs::path made = Temp("made.lzh");
  MakeArchive(made, kMadeFiles, Temp("work"));
  FakeDesktop desktop(Temp("desktop"), FakeDesktop::SystemPath::kKept);
  const fs::path folder = Temp("view tmp/new");  // missing, with a blank
  form.window().vars.ReadmePath = (folder / "readme.txt").string();
  // Someone planted a link where README.TXT will be extracted.
  WriteFile(Temp("precious.txt"), "precious\n");
  fs::create_directories(Temp("view tmp"));
  ::mkdir(folder.c_str(), 0700);
  // The planted link points at precious.txt. Extraction must replace the link, not write through
  // it.
  fs::create_symlink(Temp("precious.txt"), folder / "README.TXT");

  Open(made.string());
  std::vector<std::string> viewed;
  for (int i = 0; i < form.List1().RowCount(); ++i) {
    const auto path = form.List1().Row(i).entryPath;
    if (path && (*path == "README.TXT" || *path == "docs/a rather long name.txt")) {
      Select({i});
      viewed.push_back((folder / *path).string());
    }
  }
  ASSERT_EQ(viewed.size(), 2u);
  {
    testing::ModalDriver driver(std::ref(answers), kDialogLimitMs);
    // The double-click names row 0, yet both selected rows are expected to be viewed.
    emit form.List1().doubleClicked(form.List1().model()->index(0, 0));
    EXPECT_FALSE(driver.timedOut());
  }
  EXPECT_TRUE(answers.messages.empty()) << answers.messages.front().second;

  const std::string desktopFile =
      (Temp("desktop") / "data/applications/fake-editor.desktop").string();
  std::vector<std::string> expected;
  for (const std::string& file : viewed)
    expected.push_back("launch\n" + desktopFile + "\n" + file + "\n");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(desktop.Runs("gio", 2), expected);

  const Files all = LhasaExtraction(made.string(), Temp("lhasa"));
  // The view folder holds exactly the two viewed files. README.TXT is now a regular file with the
  // archive's contents.
  EXPECT_EQ(RegularFilesWithoutCase(folder),
            (Files{*all.find("readme.txt"), *all.find("docs/a rather long name.txt")}));
  EXPECT_EQ(ReadFile(Temp("precious.txt")), "precious\n");
  EXPECT_FALSE(fs::is_symlink(folder / "README.TXT"));
  // Viewing leaves the process in the view folder, which is why TearDown restores the start
  // folder.
  EXPECT_EQ(fs::current_path(), folder);
}

TEST_F(CommandsEndToEnd, AFolderLinkPlantedInTheTemporaryFolderIsNeitherWrittenNorOpened) {
  const fs::path made = Temp("made.lzh");
  MakeArchive(made, kMadeFiles, Temp("work"));
  FakeDesktop desktop(Temp("desktop"), FakeDesktop::SystemPath::kKept);
  const fs::path folder = Temp("shared tmp");
  form.window().vars.ReadmePath = (folder / "readme.txt").string();
  WriteFile(Temp("victim/a rather long name.txt"), "the user's own file\n");
  fs::create_directories(folder);
  // "docs" in the temporary folder links to the victim folder. Extracting docs/a rather long
  // name.txt through it would overwrite the user's file.
  fs::create_directory_symlink(Temp("victim"), folder / "docs");

  Open(made.string());
  int row = 0;
  while (form.List1().Row(row).entryPath != "docs/a rather long name.txt") ++row;
  Select({row});
  Choose("READ");
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_EQ(answers.messages[0].first, "err");
  EXPECT_NE(answers.messages[0].second.find("docs"), std::string::npos)
      << answers.messages[0].second;
  EXPECT_EQ(ReadFile(Temp("victim/a rather long name.txt")), "the user's own file\n");
  // The test waits 300 ms so that a terminal started in the background would have been recorded
  // before the check that none was.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(desktop.Runs("x-terminal-emulator", 0).empty());
}

TEST_F(CommandsEndToEnd, TheReadItemOpensTheUsersEditorInATerminal) {
  const fs::path made = Temp("made.lzh");
  MakeArchive(made, kMadeFiles, Temp("work"));
  FakeDesktop desktop(Temp("desktop"), FakeDesktop::SystemPath::kKept);
  const fs::path folder = Temp("tmp");
  form.window().vars.ReadmePath = (folder / "readme.txt").string();
  Open(made.string());
  int row = 0;
  while (form.List1().Row(row).entryPath != "a b.txt") ++row;
  Select({row});
  Choose("READ");
  EXPECT_TRUE(answers.messages.empty());
  // The terminal's arguments are recorded one per line: -e, sensible-editor, then the extracted
  // file's full path.
  EXPECT_EQ(
      desktop.Runs("x-terminal-emulator", 1),
      (std::vector<std::string>{"-e\nsensible-editor\n" + (folder / "a b.txt").string() + "\n"}));
  EXPECT_EQ(ReadFile(folder / "a b.txt"), kMadeFiles.at("a b.txt"));
  struct stat status {};
  ASSERT_EQ(::stat(folder.c_str(), &status), 0);
  // The temporary folder made for reading must be private to the user, with mode 0700.
  EXPECT_EQ(status.st_mode & 0777, 0700u);
}

TEST_F(CommandsEndToEnd, StartUpAddsTheFilesThatExistAndSaysErrOnceForTheMissingOne) {
  WriteFile(Temp("in/a b.txt"), "first file\n");
  WriteFile(Temp("in/c.txt"), std::string(5000, 'c'));
  const fs::path archive = Temp("out/new.lzh");
  fs::create_directories(archive.parent_path());

  answers.paths = {archive.string()};
  StartUpContext context;
  // The missing file sits between two that exist, so the test shows the ones after it are still
  // added.
  context.arguments = {Temp("in/a b.txt").string(), Temp("in/missing.txt").string(),
                       Temp("in/c.txt").string()};
  // With every variable unset, ReadmePathFrom falls back to "/tmp/readme.txt".
  context.environment = [](const char*) -> const char* { return nullptr; };
  context.setHeaderText = [](const std::string&) {};
  {
    testing::ModalDriver driver(std::ref(answers), kDialogLimitMs);
    StartUp(form.window(), context);
    EXPECT_FALSE(driver.timedOut());
  }
  // Only one file dialog opens, the one naming the archive to write. The missing file raises no
  // dialog of its own.
  EXPECT_EQ(answers.titles, (std::vector<std::string>{"Lhaﾌｧｲﾙに書込み"}));
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_EQ(answers.messages[0].first, "err");
  EXPECT_NE(answers.messages[0].second.find("missing.txt"), std::string::npos)
      << answers.messages[0].second;
  // Adding at start-up does not list the archive in the window.
  EXPECT_EQ(form.List1().RowCount(), 0);
  // Both files are stored under their last component only, without the "in" folder they came from.
  EXPECT_EQ(LhasaExtraction(archive.string(), Temp("lhasa")),
            (Files{{"a b.txt", "first file\n"}, {"c.txt", std::string(5000, 'c')}}));
}

}  // namespace
}  // namespace kobiki
