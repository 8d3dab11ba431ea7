// Drag and drop on the real window over the real engine, driven by Qt's
// own drag events: archives and files dropped on the window, and rows
// dragged out of the list.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <filesystem>
#include <memory>

#include "app/engine_archiver.h"
#include "app/form1.h"
#include "app/tests/qt_test_support.h"
#include "lha/command_line.h"
#include "lha/engine.h"
#include "testing/files.h"
#include "testing/temp_folder.h"

namespace kobiki {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// The URLs are kept exactly as given, so tests can offer non-file schemes too.
std::unique_ptr<QMimeData> UrlsOf(const std::vector<QString>& urls) {
  auto data = std::make_unique<QMimeData>();
  QList<QUrl> list;
  for (const QString& url : urls) list.append(QUrl(url));
  data->setUrls(list);
  return data;
}

// Each path becomes a file: URL, as a file manager would offer it.
std::unique_ptr<QMimeData> FilesOf(const std::vector<fs::path>& files) {
  std::vector<QString> urls;
  for (const fs::path& file : files) {
    urls.push_back(QUrl::fromLocalFile(QString::fromStdString(file.string())).toString());
  }
  return UrlsOf(urls);
}

// Runs the engine as the shell tool would; the listing's paths are read
// from the window's rows instead.
void Engine(const std::vector<std::string>& words) {
  // The words are joined with JoinWords and run as one command line. Anything but result 0 fails
  // the test and shows the output.
  const lha::RunResult run = lha::RunCommandLine(lha::JoinWords(words));
  ASSERT_EQ(run.result, 0) << run.output;
}

// Records each message box and answers a question with `answer`.
struct Boxes {
  // This is the button clicked on a question. Boxes without it, such as "err", get OK.
  QMessageBox::StandardButton answer = QMessageBox::Yes;
  std::vector<std::pair<QString, QString>> shown;  // text, detailed text
  void operator()(QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) {
      modal->close();
      return;
    }
    shown.emplace_back(box->text(), box->detailedText());
    // button() is null when the box has no such button, which lets the OK branch handle
    // information boxes.
    if (QAbstractButton* button = box->button(answer)) return button->click();
    box->button(QMessageBox::Ok)->click();
  }
};

struct DragAndDropTest : kobiki::testing::WithApplication, ::testing::Test {
  TempFolder temp;
  EngineArchiver engine;
  // The window is held in a unique_ptr, so a test can destroy it midway and check that its drag
  // folders go with it.
  std::unique_ptr<Form1> form = std::make_unique<Form1>(engine);
  std::string archive = temp / "TOOLS.LZH";

  void SetUp() override {
    // Drag folders are made under the folder of ReadmePath, here temp/tmp, which does not exist
    // yet.
    form->window().vars.ReadmePath = temp / "tmp/readme.txt";
    fs::create_directories(temp.path() / "in/docs");
    WriteFile(temp.path() / "in/docs/a.txt", "old a\n");
    WriteFile(temp.path() / "in/c.txt", "gamma\n");
    // The paths are given relative to in/, so the archive holds docs, docs/a.txt and c.txt, in
    // that order.
    Engine({"a", archive, (temp.path() / "in").string() + "/", "docs", "c.txt"});
  }

  // The drag enters the window; returns whether the window takes it, as a copy.
  bool Enter(const QMimeData& data) {
    // Both copy and move are offered, and a window that accepts must settle on copy.
    QDragEnterEvent enter(QPoint(40, 40), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    if (enter.isAccepted()) {
      EXPECT_EQ(enter.dropAction(), Qt::CopyAction);
    }
    return enter.isAccepted();
  }

  // Drops `data` and lets the window act on it, answering its boxes.
  void Drop(const QMimeData& data) {
    ASSERT_TRUE(Enter(data));
    QDropEvent drop(QPointF(40, 40), Qt::CopyAction | Qt::MoveAction, &data, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(form.get(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    // The driver starts after the drop is sent, because the window's boxes appear only when its
    // deferred action runs.
    testing::ModalDriver driver(std::ref(boxes));
    // The window acts once the drop has returned.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_FALSE(driver.timedOut());
  }

  std::vector<std::string> EntryPaths() {
    std::vector<std::string> paths;
    for (int i = 0; i < form->List1().RowCount(); ++i) {
      // The totals row is skipped, so the paths hold only the entries.
      if (form->List1().Row(i).entryPath) paths.push_back(*form->List1().Row(i).entryPath);
    }
    return paths;
  }

  std::string Extracted(const std::string& entry) {
    const std::string out = temp / "out";
    // Each entry is extracted from the window's current archive into temp/out and read from there.
    Engine({"x", "-c", form->window().vars.ArchivePath, out + "/", entry});
    return ReadFile(out + "/" + entry);
  }

  Boxes boxes;
};

TEST_F(DragAndDropTest, AnArchiveDroppedOnTheWindowIsOpened) {
  Drop(*FilesOf({archive}));
  EXPECT_EQ(form->window().vars.ArchivePath, archive);
  EXPECT_EQ(EntryPaths(), (std::vector<std::string>{"docs", "docs/a.txt", "c.txt"}));
  EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(DragAndDropTest, FilesDroppedOnAnOpenArchiveAreAddedAfterYesAndReplaceTheirPaths) {
  Drop(*FilesOf({archive}));
  fs::create_directories(temp.path() / "new/docs");
  WriteFile(temp.path() / "new/docs/a.txt", "should not go in: the folder is not dropped\n");
  WriteFile(temp.path() / "new/c.txt", "new gamma\n");
  WriteFile(temp.path() / "new/d.txt", "delta\n");
  // Only c.txt and d.txt are dropped. c.txt replaces the stored one, while docs/a.txt keeps its
  // old contents.
  Drop(*FilesOf({temp.path() / "new/c.txt", temp.path() / "new/d.txt"}));

  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_TRUE(boxes.shown[0].first.contains("置き換えます")) << boxes.shown[0].first.toStdString();
  // The one question asked names the files it concerns, d.txt among them.
  EXPECT_TRUE(boxes.shown[0].first.contains("d.txt"));
  EXPECT_EQ(EntryPaths(), (std::vector<std::string>{"docs", "docs/a.txt", "c.txt", "d.txt"}));
  EXPECT_EQ(Extracted("c.txt"), "new gamma\n");
  EXPECT_EQ(Extracted("docs/a.txt"), "old a\n");
  EXPECT_EQ(Extracted("d.txt"), "delta\n");
}

TEST_F(DragAndDropTest, NoChangesNothing) {
  Drop(*FilesOf({archive}));
  const std::string before = ReadFile(archive);
  WriteFile(temp.path() / "d.txt", "delta\n");
  // Answering No must leave the archive byte for byte as it was, still with three entries.
  boxes.answer = QMessageBox::No;
  Drop(*FilesOf({temp.path() / "d.txt"}));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(ReadFile(archive), before);
  EXPECT_EQ(EntryPaths().size(), 3u);
}

TEST_F(DragAndDropTest, AFailedAddShowsErrWithTheReasonAndKeepsTheArchive) {
  Drop(*FilesOf({archive}));
  const std::string before = ReadFile(archive);
  WriteFile(temp.path() / "d.txt", "delta\n");
  // gone.txt does not exist. The whole add fails, the archive's bytes are unchanged, and the "err"
  // detail names the missing file.
  Drop(*FilesOf({temp.path() / "d.txt", temp.path() / "gone.txt"}));
  ASSERT_EQ(boxes.shown.size(), 2u);  // the question, then the error
  EXPECT_EQ(boxes.shown[1].first, "err");
  EXPECT_TRUE(boxes.shown[1].second.contains("gone.txt")) << boxes.shown[1].second.toStdString();
  EXPECT_EQ(ReadFile(archive), before);
}

TEST_F(DragAndDropTest, WhatMeansNothingIsRefusedAtTheDoor) {
  WriteFile(temp.path() / "a.txt", "a");
  WriteFile(temp.path() / "b.txt", "b");
  // Plain files mean nothing until an archive is open, and the same drag is taken once one is.
  EXPECT_FALSE(Enter(*FilesOf({temp.path() / "a.txt", temp.path() / "b.txt"})));  // no archive open
  EXPECT_FALSE(Enter(QMimeData()));
  Drop(*FilesOf({archive}));
  EXPECT_TRUE(Enter(*FilesOf({temp.path() / "a.txt", temp.path() / "b.txt"})));
  // URLs other than local files are refused, including a mix of one local file and one remote
  // file.
  EXPECT_FALSE(Enter(*UrlsOf({"https://example.org/a.lzh"})));
  EXPECT_FALSE(
      Enter(*UrlsOf({QUrl::fromLocalFile(QString::fromStdString(temp / "a.txt")).toString(),
                     "sftp://host/b.txt"})));
}

TEST_F(DragAndDropTest, RowsDraggedOutCarryTheirExtractedFilesUntilTheWindowGoes) {
  Drop(*FilesOf({archive}));
  // DragOnly lets rows be dragged out but never dropped onto the list itself.
  EXPECT_EQ(form->List1().dragDropMode(), QAbstractItemView::DragOnly);
  auto select = [&](int row) {
    form->List1().selectionModel()->select(form->List1().model()->index(row, 0),
                                           QItemSelectionModel::Select);
  };
  select(1);  // docs/a.txt
  select(2);  // c.txt
  // Building the drag data extracts the selected entries at once, so the files exist before any
  // drop happens.
  std::unique_ptr<QMimeData> data(form->DragDataForSelectedRows());
  ASSERT_NE(data, nullptr);
  ASSERT_TRUE(data->hasFormat("text/uri-list"));
  const QList<QUrl> urls = data->urls();
  ASSERT_EQ(urls.size(), 2);
  const fs::path first = urls[0].toLocalFile().toStdString();
  const fs::path second = urls[1].toLocalFile().toStdString();
  EXPECT_EQ(first.filename(), "a.txt");
  EXPECT_EQ(ReadFile(first), "old a\n");
  EXPECT_EQ(ReadFile(second), "gamma\n");
  const fs::path folder = second.parent_path();
  // The files sit in a private folder of the temporary folder (temp/tmp) with mode 0700.
  EXPECT_EQ(folder.parent_path(), temp.path() / "tmp");
  struct stat status {};
  ASSERT_EQ(::stat(folder.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);

  // Our own rows dropped back on the window are not files to add.
  EXPECT_FALSE(Enter(*data));

  // Destroying the window removes the drag folders it made.
  form.reset();
  EXPECT_FALSE(fs::exists(folder));
}

TEST_F(DragAndDropTest, DraggingNothingSelectedStartsNoDrag) {
  Drop(*FilesOf({archive}));
  EXPECT_EQ(form->DragDataForSelectedRows(), nullptr);
  // With nothing selected, not even the temporary folder is made.
  EXPECT_FALSE(fs::exists(temp.path() / "tmp"));
}

}  // namespace
}  // namespace kobiki
