// Progress and cancel in the real window on the real engine: the one
// dialog over a command's runs, what キャンセル leaves on disk, and the
// window during a run (no other command, no drop, a question on close).
#include <gtest/gtest.h>

#include <QAction>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QUrl>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "app/engine_archiver.h"
#include "app/form1.h"
#include "app/progress_dialog.h"
#include "app/tests/qt_test_support.h"
#include "commands/add_files.h"
#include "commands/open_archive.h"
#include "testing/files.h"
#include "testing/run_engine.h"
#include "testing/sample_data.h"
#include "testing/temp_folder.h"

namespace kobiki {
namespace {

namespace fs = std::filesystem;
using testing::ReadFile;
using testing::RunEngine;
using testing::TempFolder;
using testing::WriteFile;

constexpr int kEntries = 6;
constexpr std::size_t kEntryBytes = 3 << 20;  // three blocks and more

// The real engine, paced: each of its reports waits `delay` first, so
// that a command of a few megabytes lasts long enough for the dialog; the
// `hook` runs at each report with its number (from 0 over the command).
class PacedEngine : public Archiver {
 public:
  std::chrono::milliseconds delay{4};
  std::function<void(int)> hook;
  int reports = 0;

  int32_t Unlha(uintptr_t window, const std::string& commandLine, char* output,
                int32_t size) override {
    return engine_.Unlha(window, commandLine, output, size);
  }
  int32_t OutputSize() override { return engine_.OutputSize(); }
  int32_t SetCursorMode(int32_t mode) override { return engine_.SetCursorMode(mode); }
  void ReportTo(Progress* progress) override {
    paced_.outer = progress;
    if (progress) reports = 0;
    engine_.ReportTo(progress ? &paced_ : nullptr);
  }

 private:
  struct Paced : Progress {
    PacedEngine* self;
    Progress* outer = nullptr;
    explicit Paced(PacedEngine* engine) : self(engine) {}
    void Begin(const std::string& doing, uint64_t total) override { outer->Begin(doing, total); }
    bool Update(uint64_t bytesDone, const std::string& entry) override {
      std::this_thread::sleep_for(self->delay);
      if (self->hook) self->hook(self->reports);
      ++self->reports;
      return outer->Update(bytesDone, entry);
    }
    bool Cancelled() const override { return outer->Cancelled(); }
    void End() override { outer->End(); }
  };
  EngineArchiver engine_;
  Paced paced_{this};
};

// What a person sees and does with the modal widgets that show.
struct Person {
  std::string extractTo;  // confirmed in the file dialog ("" cancels it)
  std::vector<std::string> messages;
  std::vector<QString> progressLabels;
  bool cancelProgress = false;
  bool escapeProgress = false;
  bool progressCursorNormal = true;
  bool closeAnswer = false;  // to the question on close
  std::vector<std::string> questions;
  int fileDialogs = 0;

  void operator()(QWidget* modal) {
    if (auto* progress = qobject_cast<QProgressDialog*>(modal)) {
      progressLabels.push_back(progress->labelText());
      progressCursorNormal =
          !progress->testAttribute(Qt::WA_SetCursor) && QApplication::overrideCursor() == nullptr;
      if (escapeProgress) QTest::keyClick(progress, Qt::Key_Escape);
      if (cancelProgress) {
        QPushButton* button = progress->findChild<QPushButton*>();
        if (button) {
          progressLabels.push_back("button:" + button->text());
          QTest::mouseClick(button, Qt::LeftButton);
        }
      }
      return;
    }
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      if (box->standardButtons() & QMessageBox::Yes) {
        questions.push_back(box->text().toStdString());
        box->button(closeAnswer ? QMessageBox::Yes : QMessageBox::No)->click();
        return;
      }
      messages.push_back(box->text().toStdString());
      box->close();
      return;
    }
    auto* edit = modal->findChild<QLineEdit*>("fileNameEdit");
    if (edit) ++fileDialogs;
    if (!edit || extractTo.empty()) {
      modal->close();
      return;
    }
    edit->setText(QString::fromStdString(extractTo));
    static_cast<QDialog*>(modal)->accept();
  }
};

class ProgressWindowTest : public testing::WithApplication, public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    archiveFolder = new TempFolder;
    const fs::path base = archiveFolder->path() / "in";
    std::vector<std::string> words{"a", (archiveFolder->path() / "big.lzh").string(),
                                   base.string() + "/"};
    for (int i = 0; i < kEntries; ++i) {
      const std::string name = "part" + std::to_string(i) + ".txt";
      WriteFile(base / name, testing::SampleText(kEntryBytes, 100 + i));
      words.push_back((base / name).string());
    }
    const lha::RunResult made = RunEngine(words);
    ASSERT_EQ(made.result, 0) << made.output;
  }
  static void TearDownTestSuite() {
    delete archiveFolder;
    archiveFolder = nullptr;
  }

  void SetUp() override {
    fs::copy_file(archiveFolder->path() / "big.lzh", Archive());
    OpenArchiveAt(form.window(), Archive().string());
    ASSERT_EQ(form.List1().RowCount(), kEntries + 1);
    form.show();
    person.extractTo = (temp.path() / "out/x").string();
    fs::create_directories(temp.path() / "out");
  }
  fs::path Archive() const { return temp.path() / "big.lzh"; }
  fs::path Source(int i) const {
    return archiveFolder->path() / "in" / ("part" + std::to_string(i) + ".txt");
  }
  void SelectAll() { form.List1().selectAll(); }
  void Choose(const char* item) {
    testing::ModalDriver driver(std::ref(person), 60000);
    form.findChild<QAction*>(item)->trigger();
    EXPECT_FALSE(driver.timedOut()) << item;
  }
  // The files extraction left, each checked whole against its source.
  int WholeFilesOut() {
    int whole = 0;
    for (const std::string& name : testing::FilesBelow(temp.path() / "out")) {
      const int i = name[4] - '0';
      EXPECT_EQ(ReadFile(temp.path() / "out" / name), ReadFile(Source(i))) << name;
      ++whole;
    }
    return whole;
  }

  static TempFolder* archiveFolder;
  TempFolder temp;
  PacedEngine engine;
  Form1 form{engine};
  Person person;
};

TempFolder* ProgressWindowTest::archiveFolder = nullptr;

TEST_F(ProgressWindowTest, OneDialogInJapaneseAcrossTheRunsWithTheHourglassOverTheWindowOnly) {
  SelectAll();
  bool waitCursorOverWindow = false;
  engine.hook = [&](int) { waitCursorOverWindow |= form.cursor().shape() == Qt::WaitCursor; };
  Choose("FREE");
  ASSERT_FALSE(person.progressLabels.empty());
  EXPECT_TRUE(person.progressLabels[0].startsWith("解凍しています\npart"))
      << person.progressLabels[0].toStdString();
  EXPECT_TRUE(person.progressCursorNormal);
  EXPECT_TRUE(waitCursorOverWindow);
  EXPECT_NE(form.cursor().shape(), Qt::WaitCursor);
  EXPECT_TRUE(person.messages.empty());
  EXPECT_EQ(WholeFilesOut(), kEntries);
  EXPECT_EQ(form.Work().Shown(), nullptr);
}

TEST_F(ProgressWindowTest, ThePressedCancelStopsTheCommandAndShowsNoErr) {
  SelectAll();
  person.cancelProgress = true;
  Choose("FREE");
  EXPECT_TRUE(person.progressLabels.size() >= 2);
  EXPECT_EQ(person.progressLabels.back(), "button:キャンセル");
  EXPECT_TRUE(person.messages.empty());
  // Shown after half a second, cancelled at once: not every entry came out,
  // and what did is whole.
  EXPECT_LT(WholeFilesOut(), kEntries);
}

TEST_F(ProgressWindowTest, EscOnTheDialogCancelsToo) {
  SelectAll();
  person.escapeProgress = true;
  Choose("FREE");
  EXPECT_EQ(person.progressLabels.size(), 1u);
  EXPECT_TRUE(person.messages.empty());
  EXPECT_LT(WholeFilesOut(), kEntries);
}

TEST_F(ProgressWindowTest, CancelAtTheStartMiddleAndEndOfExtraction) {
  struct When {
    const char* name;
    std::function<int(int)> report;  // of `total` reports, the one that cancels
  };
  // A first run with no cancel counts the reports of the command.
  SelectAll();
  engine.delay = std::chrono::milliseconds(0);
  Choose("FREE");
  const int total = engine.reports;
  ASSERT_GT(total, kEntries * 3);
  ASSERT_EQ(WholeFilesOut(), kEntries);

  const When cases[] = {{"start", [](int) { return 0; }},
                        {"middle", [](int n) { return n / 2; }},
                        {"end", [](int n) { return n - 1; }}};
  for (const When& when : cases) {
    fs::remove_all(temp.path() / "out");
    fs::create_directories(temp.path() / "out");
    const int at = when.report(total);
    engine.hook = [&](int report) {
      if (report == at) form.Work().Cancel();
    };
    Choose("FREE");
    EXPECT_EQ(engine.reports, at + 1) << when.name;  // no report after the cancel
    EXPECT_TRUE(person.messages.empty()) << when.name;
    const int whole = WholeFilesOut();
    if (std::string(when.name) == "start") EXPECT_EQ(whole, 0);
    if (std::string(when.name) == "middle") {
      EXPECT_GT(whole, 0);
      EXPECT_LT(whole, kEntries);
    }
    // At the end, the last run's entry was written; the cancel came after.
    if (std::string(when.name) == "end") EXPECT_GE(whole, kEntries - 1);
  }
}

TEST_F(ProgressWindowTest, ACancelledDeletionLeavesTheArchiveByteForByte) {
  const std::string before = ReadFile(Archive());
  SelectAll();
  engine.hook = [&](int report) {
    if (report == 2) form.Work().Cancel();
  };
  Choose("DEL");
  EXPECT_EQ(ReadFile(Archive()), before);
  EXPECT_EQ(form.List1().RowCount(), kEntries + 1);
  EXPECT_TRUE(person.messages.empty());
  EXPECT_TRUE(testing::FilesBelow(temp.path()).size() == 1u);  // no rewrite left behind
}

TEST_F(ProgressWindowTest, ACancelledAddLeavesTheArchiveByteForByteAndAddsNoMore) {
  const std::string before = ReadFile(Archive());
  for (int i = 0; i < 3; ++i) {
    const fs::path file = temp.path() / ("new" + std::to_string(i) + ".txt");
    WriteFile(file, testing::SampleText(kEntryBytes, 200 + i));
    form.window().vars.Words[i + 1] = file.string();
  }
  person.extractTo = Archive().string();  // the archive chosen in the save dialog
  engine.hook = [&](int report) {
    if (report == 3) form.Work().Cancel();
  };
  {
    testing::ModalDriver driver(std::ref(person), 60000);
    AddFilesToArchive(form.window(), 3);
    EXPECT_FALSE(driver.timedOut());
  }
  EXPECT_EQ(engine.reports, 4);  // the first file's run stopped; no second run started
  EXPECT_EQ(ReadFile(Archive()), before);
  EXPECT_TRUE(person.messages.empty());
  // Only the archive and the three files: no rewrite left behind.
  EXPECT_EQ(testing::FilesBelow(temp.path()).size(), 4u);
}

TEST_F(ProgressWindowTest, DuringARunNoOtherCommandStartsAndDropsAreRefused) {
  SelectAll();
  bool dropAccepted = true;
  engine.hook = [&](int report) {
    if (report != 3) return;
    // ALLF would show its file dialog; it must not start at all.
    form.findChild<QAction*>("ALLF")->trigger();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(Archive().string()))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&form, &enter);
    dropAccepted = enter.isAccepted();
  };
  Choose("FREE");
  EXPECT_FALSE(dropAccepted);
  EXPECT_EQ(WholeFilesOut(), kEntries);
  EXPECT_TRUE(person.messages.empty());
  EXPECT_EQ(person.fileDialogs, 1);  // FREE's own
}

TEST_F(ProgressWindowTest, ClosingDuringARunAsksAndYesCancelsThenCloses) {
  for (bool yes : {false, true}) {
    SelectAll();
    person.closeAnswer = yes;
    person.questions.clear();
    fs::remove_all(temp.path() / "out");
    fs::create_directories(temp.path() / "out");
    engine.hook = [&](int report) {
      if (report == 3) form.close();
    };
    Choose("FREE");
    ASSERT_EQ(person.questions.size(), 1u) << yes;
    EXPECT_EQ(QString::fromStdString(person.questions[0]), form.CloseQuestion());
    EXPECT_EQ(form.isVisible(), !yes);
    EXPECT_EQ(WholeFilesOut() == kEntries, !yes);
    EXPECT_TRUE(person.messages.empty());
  }
}

TEST(BarValueTest, BytesOfTheTotalInThousandths) {
  EXPECT_EQ(BarValue(0, 100), 0);
  EXPECT_EQ(BarValue(50, 100), 500);
  EXPECT_EQ(BarValue(100, 100), kBarSteps);
  EXPECT_EQ(BarValue(150, 100), kBarSteps);  // the rows' sizes were only a forecast
  EXPECT_EQ(BarValue(5, 0), 0);
  EXPECT_EQ(BarValue(uint64_t{1} << 62, uint64_t{1} << 63), 500);  // no overflow
}

// Qt redraws a bar only when its whole-percent text changes; with a text
// to a tenth of a percent, the bar of a large command keeps moving.
TEST(ProgressDialogTest, TheBarShowsTenthsOfAPercent) {
  testing::Application();
  ProgressDialog progress(nullptr);
  progress.Begin("解凍しています", 1000000);
  QThread::msleep(ProgressDialog::kShowAfterMs + 20);
  progress.Update(1234, "a.txt");
  ASSERT_NE(progress.Shown(), nullptr);
  QProgressBar* bar = progress.Shown()->findChild<QProgressBar*>();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->text(), "0.1%");
  QThread::msleep(ProgressDialog::kRefreshMs + 10);
  progress.Update(2345, "a.txt");
  EXPECT_EQ(bar->text(), "0.2%");
  progress.End();
}

}  // namespace
}  // namespace kobiki
