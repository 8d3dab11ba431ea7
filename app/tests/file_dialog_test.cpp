/*
 * Tests FileDialog: first the helpers that turn its Filter string into Qt name filters, pick the
 * starting folder and resolve the chosen name, then ShowOpen and ShowSave on a real QFileDialog.
 * Each dialog test sets the dialog's properties and starts a ModalDriver with a callback object.
 * That object reads what the shown dialog displays, then accepts it, types into it or cancels it,
 * and the test checks the properties written back. The Japanese translation is loaded for each
 * dialog test, so Qt's own buttons carry Japanese labels.
 */
#include "app/file_dialog.h"

#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTranslator>

#include "app/japanese_translation.h"
#include "app/tests/qt_test_support.h"
#include "testing/files.h"
#include "testing/temp_folder.h"

namespace kobiki {
namespace {

// Pairs are separated by '|', and a trailing '|' ends the last. Each pattern becomes case-blind
// through bracket classes, and ';' separators become spaces. '*.*' and an empty pattern become
// '*', and a description without a pattern gives no filter.
TEST(NameFiltersTest, TranslatesDescriptionPatternPairs) {
  EXPECT_EQ(NameFiltersOf("Lhaﾌｧｲﾙ (*.LZH)|*.LZH|全てのﾌｧｲﾙ(*.*)|*.*|"),
            QStringList({"Lhaﾌｧｲﾙ (*.LZH) (*.[lL][zZ][hH])", "全てのﾌｧｲﾙ(*.*) (*)"}));
  EXPECT_EQ(NameFiltersOf("Text|*.txt;*.DOC|"),
            QStringList({"Text (*.[tT][xX][tT] *.[dD][oO][cC])"}));
  EXPECT_EQ(NameFiltersOf("Any||"), QStringList({"Any (*)"}));
  EXPECT_EQ(NameFiltersOf(""), QStringList());
  EXPECT_EQ(NameFiltersOf("description only"), QStringList());
}

TEST(NameFiltersTest, LzhPatternMatchesInAnyCase) {
  // Takes the text after the last '(' and drops the closing ')', leaving "*.[lL][zZ][hH]".
  const QString pattern = NameFiltersOf("L|*.LZH|").first().section('(', -1).chopped(1);
  // wildcardToRegularExpression anchors the whole name, so "a.lzh.txt" does not match.
  const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern));
  for (const char* name : {"a.lzh", "A.LZH", "b.Lzh"})
    EXPECT_TRUE(match.match(name).hasMatch()) << name;
  for (const char* name : {"a.lha", "a.lzh.txt"})
    EXPECT_FALSE(match.match(name).hasMatch()) << name;
}

TEST(StartFolderTest, InitDirElseTheFolderOfTheFileName) {
  // InitDir is used as given when set. Without it the folder of FileName is used, and a bare
  // pattern or an empty name gives an empty folder.
  EXPECT_EQ(StartFolderOf("/docs/", "/arc/x.lzh"), "/docs/");
  EXPECT_EQ(StartFolderOf("", "/arc/x.lzh"), "/arc");
  EXPECT_EQ(StartFolderOf("", "*.LZH"), "");
  EXPECT_EQ(StartFolderOf("", ""), "");
  const testing::TempFolder folder;
  const std::string file = folder / "a.lzh";
  testing::WriteFile(file, "");
  // An InitDir that names an existing file yields that file's folder.
  EXPECT_EQ(StartFolderOf(file, ""), QString::fromStdString(folder.path().string()));
}

struct FileDialogTest : testing::WithApplication, ::testing::Test {
  // The translator is installed for each test and removed again on destruction, so later tests see
  // Qt's own strings.
  FileDialogTest() { LoadJapaneseTranslation(translator); }
  ~FileDialogTest() override { QCoreApplication::removeTranslator(&translator); }
  // The folder, and a name in it, as the dialog's strings.
  QString Folder() const { return QString::fromStdString(folder.path().string()); }
  QString InFolder(const std::string& name) const { return QString::fromStdString(folder / name); }

  QTranslator translator;
  testing::TempFolder folder;
  // Declared last, the dialog is destroyed first, before the folder and the translator.
  FileDialog dialog{nullptr};
};

// Confirms `path` in the dialog that shows, noting what it showed.
struct Confirm {
  explicit Confirm(QString chosen) : path(std::move(chosen)) {}
  QString path;
  QString title, acceptText, cancelText, directory, filter, proposal;
  // Starts true, so a callback that never ran fails the save test's check that no overwrite prompt
  // is set.
  bool confirmOverwrite = true;
  void operator()(QWidget* modal) {
    auto* fileDialog = qobject_cast<QFileDialog*>(modal);
    if (!fileDialog) {
      modal->close();
      return;
    }
    title = fileDialog->windowTitle();
    auto* buttons = fileDialog->findChild<QDialogButtonBox*>("buttonBox");
    // The accept button is taken as the first in the box; Cancel is looked up by its role.
    acceptText = buttons->buttons().first()->text();
    cancelText = buttons->button(QDialogButtonBox::Cancel)->text();
    directory = fileDialog->directory().absolutePath();
    filter = fileDialog->selectedNameFilter();
    proposal = fileDialog->findChild<QLineEdit*>("fileNameEdit")->text();
    confirmOverwrite = !fileDialog->testOption(QFileDialog::DontConfirmOverwrite);
    // An empty path cancels, so the same callback also serves the cancel test.
    if (path.isEmpty()) {
      fileDialog->reject();
      return;
    }
    // The folder is set first so the name is taken within it; then the dialog is accepted as if
    // its button were pressed.
    fileDialog->setDirectory(QFileInfo(path).absolutePath());
    fileDialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
    static_cast<QDialog*>(fileDialog)->accept();
  }
};

TEST_F(FileDialogTest, OpenFormShowsItsSettingsInJapaneseAndGivesTheFullPath) {
  dialog.Filter = "Lhaﾌｧｲﾙ (*.LZH)|*.LZH|全てのﾌｧｲﾙ(*.*)|*.*|";
  // FilterIndex counts from 1, so 2 picks the second pair.
  dialog.FilterIndex = 2;
  dialog.FileName = "*.LZH";
  dialog.InitDir = folder.path().string();
  dialog.DialogTitle = "Lhaﾌｧｲﾙを読込み";
  dialog.CancelError = true;
  Confirm confirm(InFolder("new archive.lzh"));
  testing::ModalDriver driver(std::ref(confirm));
  EXPECT_EQ(dialog.ShowOpen(), 0);
  EXPECT_FALSE(driver.timedOut());
  EXPECT_EQ(confirm.title, "Lhaﾌｧｲﾙを読込み");
  EXPECT_TRUE(confirm.acceptText.contains("開く")) << confirm.acceptText.toStdString();
  EXPECT_TRUE(confirm.cancelText.contains("キャンセル")) << confirm.cancelText.toStdString();
  EXPECT_EQ(confirm.directory, QDir(Folder()).absolutePath());
  EXPECT_EQ(confirm.filter, "全てのﾌｧｲﾙ(*.*)");  // the second pair, its patterns hidden
  EXPECT_EQ(dialog.FilterIndex, 2);
  EXPECT_EQ(confirm.proposal, "");  // the pattern is the filter's, not a name
  // The result is the full path, not just the name typed.
  EXPECT_EQ(dialog.FileName, folder / "new archive.lzh");
}

TEST_F(FileDialogTest, SaveFormAddsTheDefaultExtensionAndKeepsEverySetting) {
  dialog.Filter = "全てのﾌｧｲﾙ(*.*)|*.*|";
  dialog.FilterIndex = 1;
  dialog.FileName = "README.TXT";
  dialog.InitDir = folder.path().string();
  // DefaultExt has no dot; the save form adds one, so "out" becomes "out.LZH".
  dialog.DefaultExt = "LZH";
  dialog.DialogTitle = "作業ディレクトリ";
  dialog.Flags = CommonDialog::kFlagHideReadOnly;
  dialog.CancelError = true;
  Confirm confirm(InFolder("out"));
  testing::ModalDriver driver(std::ref(confirm));
  EXPECT_EQ(dialog.ShowSave(), 0);
  EXPECT_FALSE(driver.timedOut());
  EXPECT_TRUE(confirm.acceptText.contains("保存")) << confirm.acceptText.toStdString();
  // Here FileName is a plain name, so it is proposed as it stands.
  EXPECT_EQ(confirm.proposal, "README.TXT");
  // With these flags the dialog does not ask before overwriting.
  EXPECT_FALSE(confirm.confirmOverwrite);
  EXPECT_EQ(dialog.FileName, folder / "out.LZH");
  // Only FileName changes; every other property keeps the value set.
  EXPECT_EQ(dialog.DefaultExt, "LZH");
  EXPECT_EQ(dialog.InitDir, folder.path().string());
  EXPECT_EQ(dialog.DialogTitle, "作業ディレクトリ");
}

TEST_F(FileDialogTest, CancelIsReportedAs32755WhenAskedFor) {
  dialog.CancelError = true;
  // With CancelError set, cancelling returns kCancelled and leaves FileName as it was.
  dialog.FileName = "/arc/old.lzh";
  Confirm cancel("");
  testing::ModalDriver driver(std::ref(cancel));
  EXPECT_EQ(dialog.ShowOpen(), CommonDialog::kCancelled);
  EXPECT_FALSE(driver.timedOut());
  EXPECT_EQ(dialog.FileName, "/arc/old.lzh");
}

// Accepts the dialog that shows as a person does: the proposal as it
// stands, or `typed` typed over it; notes the folder and name it showed.
struct Accept {
  QString typed;
  QString directory, proposal;
  void operator()(QWidget* modal) {
    auto* fileDialog = qobject_cast<QFileDialog*>(modal);
    if (!fileDialog) {
      modal->close();
      return;
    }
    directory = fileDialog->directory().absolutePath();
    auto* edit = fileDialog->findChild<QLineEdit*>("fileNameEdit");
    proposal = edit->text();
    // A null typed leaves the proposal in place; an empty but non-null string would clear it.
    if (!typed.isNull()) edit->setText(typed);
    static_cast<QDialog*>(fileDialog)->accept();
  }
};

TEST(ChosenPathTest, NamesQtKeepsAsResourcesAreNamesInTheShownFolder) {
  // Names starting with ':' or "file:" stay literal names joined to the shown folder. An absolute
  // name is kept with "//" collapsed, and a shown folder of ":/" is replaced by the current
  // folder.
  EXPECT_EQ(ChosenPath("/work", "/work/40:41"), "/work/40:41");
  EXPECT_EQ(ChosenPath("/work", ":x"), "/work/:x");
  EXPECT_EQ(ChosenPath("/work", ":/40:41"), "/work/:/40:41");
  EXPECT_EQ(ChosenPath("/work", "file:x"), "/work/file:x");
  EXPECT_EQ(ChosenPath("/work/", "/other//a.txt"), "/other/a.txt");
  EXPECT_EQ(ChosenPath(":/", ":x"), QDir::currentPath() + "/:x");
}

TEST_F(FileDialogTest, AProposalStartingWithAColonIsAPlainNameInTheShownFolder) {
  // What 解凍 proposes from a row ending in "12:40:41". Qt took ":40:41"
  // for its resource root: the dialog opened on the computer's top level,
  // and confirming it extracted into "<current folder>/:".
  dialog.Filter = "全てのﾌｧｲﾙ(*.*)|*.*|";
  dialog.FileName = ":40:41";
  dialog.InitDir = folder.path().string();
  dialog.CancelError = true;
  Accept accept;
  testing::ModalDriver driver(std::ref(accept));
  EXPECT_EQ(dialog.ShowSave(), 0);
  EXPECT_FALSE(driver.timedOut());
  EXPECT_EQ(accept.directory, QDir(Folder()).absolutePath());
  // The proposal loses its leading colon, and the saved name is joined to the shown folder.
  EXPECT_EQ(accept.proposal, "40:41");
  EXPECT_EQ(dialog.FileName, folder / "40:41");
}

TEST_F(FileDialogTest, ATypedNameStartingWithAColonIsResolvedAgainstTheShownFolder) {
  // Each typed name, including one inside a subfolder, resolves under the shown folder.
  for (const QString& typed : {QString(":x"), QString("sub/:y"), QString("file:z")}) {
    dialog.FileName = "README.TXT";
    dialog.InitDir = folder.path().string();
    dialog.CancelError = true;
    Accept accept{typed};
    testing::ModalDriver driver(std::ref(accept));
    EXPECT_EQ(dialog.ShowSave(), 0);
    EXPECT_FALSE(driver.timedOut());
    EXPECT_EQ(dialog.FileName, folder / typed.toStdString()) << typed.toStdString();
  }
}

TEST_F(FileDialogTest, WithoutAFolderItStartsInTheCurrentOneThenWhereTheLastChoiceWas) {
  // InitDir is never set in this test, so the first dialog falls back to the current folder.
  dialog.FileName = "40:41";
  dialog.CancelError = true;
  Accept first;
  {
    testing::ModalDriver driver(std::ref(first));
    EXPECT_EQ(dialog.ShowSave(), 0);
  }
  EXPECT_EQ(first.directory, QDir::currentPath());
  EXPECT_EQ(dialog.FileName, (QDir::currentPath() + "/40:41").toStdString());

  // This choice, in the temporary folder, is where the next dialog must start.
  Confirm there(InFolder("chosen.txt"));
  {
    testing::ModalDriver driver(std::ref(there));
    EXPECT_EQ(dialog.ShowSave(), 0);
  }
  dialog.FileName = "34:56";
  Accept again;
  {
    testing::ModalDriver driver(std::ref(again));
    EXPECT_EQ(dialog.ShowSave(), 0);
  }
  // The third dialog opens in the folder of the last choice, although InitDir is still empty.
  EXPECT_EQ(again.directory, QDir(Folder()).absolutePath());
  EXPECT_EQ(dialog.FileName, folder / "34:56");
}

TEST_F(FileDialogTest, ARelativeOrColonInitialFolderIsNeverQtsResourceRoot) {
  dialog.FileName = "a.txt";
  // ":" could be taken for Qt's resource root; both the shown folder and the result must be
  // absolute file-system paths.
  dialog.InitDir = ":";
  dialog.CancelError = true;
  Accept accept;
  testing::ModalDriver driver(std::ref(accept));
  EXPECT_EQ(dialog.ShowSave(), 0);
  EXPECT_TRUE(accept.directory.startsWith('/')) << accept.directory.toStdString();
  EXPECT_TRUE(dialog.FileName.starts_with('/')) << dialog.FileName;
}

}  // namespace
}  // namespace kobiki
