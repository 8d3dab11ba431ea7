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
  const QString pattern = NameFiltersOf("L|*.LZH|").first().section('(', -1).chopped(1);
  const QRegularExpression match(QRegularExpression::wildcardToRegularExpression(pattern));
  for (const char* name : {"a.lzh", "A.LZH", "b.Lzh"})
    EXPECT_TRUE(match.match(name).hasMatch()) << name;
  for (const char* name : {"a.lha", "a.lzh.txt"})
    EXPECT_FALSE(match.match(name).hasMatch()) << name;
}

TEST(StartFolderTest, InitDirElseTheFolderOfTheFileName) {
  EXPECT_EQ(StartFolderOf("/docs/", "/arc/x.lzh"), "/docs/");
  EXPECT_EQ(StartFolderOf("", "/arc/x.lzh"), "/arc");
  EXPECT_EQ(StartFolderOf("", "*.LZH"), "");
  EXPECT_EQ(StartFolderOf("", ""), "");
  const testing::TempFolder folder;
  const std::string file = folder / "a.lzh";
  testing::WriteFile(file, "");
  EXPECT_EQ(StartFolderOf(file, ""), QString::fromStdString(folder.path().string()));
}

struct FileDialogTest : testing::WithApplication, ::testing::Test {
  FileDialogTest() { LoadJapaneseTranslation(translator); }
  ~FileDialogTest() override { QCoreApplication::removeTranslator(&translator); }
  // The folder, and a name in it, as the dialog's strings.
  QString Folder() const { return QString::fromStdString(folder.path().string()); }
  QString InFolder(const std::string& name) const { return QString::fromStdString(folder / name); }

  QTranslator translator;
  testing::TempFolder folder;
  FileDialog dialog{nullptr};
};

// Confirms `path` in the dialog that shows, noting what it showed.
struct Confirm {
  explicit Confirm(QString chosen) : path(std::move(chosen)) {}
  QString path;
  QString title, acceptText, cancelText, directory, filter, proposal;
  bool confirmOverwrite = true;
  void operator()(QWidget* modal) {
    auto* fileDialog = qobject_cast<QFileDialog*>(modal);
    if (!fileDialog) {
      modal->close();
      return;
    }
    title = fileDialog->windowTitle();
    auto* buttons = fileDialog->findChild<QDialogButtonBox*>("buttonBox");
    acceptText = buttons->buttons().first()->text();
    cancelText = buttons->button(QDialogButtonBox::Cancel)->text();
    directory = fileDialog->directory().absolutePath();
    filter = fileDialog->selectedNameFilter();
    proposal = fileDialog->findChild<QLineEdit*>("fileNameEdit")->text();
    confirmOverwrite = !fileDialog->testOption(QFileDialog::DontConfirmOverwrite);
    if (path.isEmpty()) {
      fileDialog->reject();
      return;
    }
    fileDialog->setDirectory(QFileInfo(path).absolutePath());
    fileDialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
    static_cast<QDialog*>(fileDialog)->accept();
  }
};

TEST_F(FileDialogTest, OpenFormShowsItsSettingsInJapaneseAndGivesTheFullPath) {
  dialog.Filter = "Lhaﾌｧｲﾙ (*.LZH)|*.LZH|全てのﾌｧｲﾙ(*.*)|*.*|";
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
  EXPECT_EQ(dialog.FileName, folder / "new archive.lzh");
}

TEST_F(FileDialogTest, SaveFormAddsTheDefaultExtensionAndKeepsEverySetting) {
  dialog.Filter = "全てのﾌｧｲﾙ(*.*)|*.*|";
  dialog.FilterIndex = 1;
  dialog.FileName = "README.TXT";
  dialog.InitDir = folder.path().string();
  dialog.DefaultExt = "LZH";
  dialog.DialogTitle = "作業ディレクトリ";
  dialog.Flags = CommonDialog::kFlagHideReadOnly;
  dialog.CancelError = true;
  Confirm confirm(InFolder("out"));
  testing::ModalDriver driver(std::ref(confirm));
  EXPECT_EQ(dialog.ShowSave(), 0);
  EXPECT_FALSE(driver.timedOut());
  EXPECT_TRUE(confirm.acceptText.contains("保存")) << confirm.acceptText.toStdString();
  EXPECT_EQ(confirm.proposal, "README.TXT");
  EXPECT_FALSE(confirm.confirmOverwrite);
  EXPECT_EQ(dialog.FileName, folder / "out.LZH");
  EXPECT_EQ(dialog.DefaultExt, "LZH");
  EXPECT_EQ(dialog.InitDir, folder.path().string());
  EXPECT_EQ(dialog.DialogTitle, "作業ディレクトリ");
}

TEST_F(FileDialogTest, CancelIsReportedAs32755WhenAskedFor) {
  dialog.CancelError = true;
  dialog.FileName = "/arc/old.lzh";
  Confirm cancel("");
  testing::ModalDriver driver(std::ref(cancel));
  EXPECT_EQ(dialog.ShowOpen(), CommonDialog::kCancelled);
  EXPECT_FALSE(driver.timedOut());
  EXPECT_EQ(dialog.FileName, "/arc/old.lzh");
}

}  // namespace
}  // namespace kobiki
