/*
 * Checks the Qt-backed desktop adapters on a live application: the wait cursor, the "err" message
 * box, the clipboard and the process's current folder. Each test builds one adapter, acts through
 * it, and reads the effect back through Qt's own global state rather than through the adapter.
 */
#include "app/desktop_ports.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QMessageBox>

#include "app/tests/qt_test_support.h"
#include "testing/temp_folder.h"

namespace kobiki {
namespace {

struct DesktopPortsTest : ::testing::Test {
  // The application is made before any test body, because cursors, message boxes and the clipboard
  // need one to exist.
  DesktopPortsTest() { testing::Application(); }
};

TEST_F(DesktopPortsTest, HourglassIsTheWaitCursorAndDefaultTakesItAway) {
  WaitCursor screen;
  screen.Set(MousePointer::kHourglass);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  // The hourglass is set twice, but one kDefault must remove the override entirely, so Set does
  // not stack overrides the way repeated QApplication::setOverrideCursor calls would. A second
  // kDefault with nothing to remove must leave it null.
  screen.Set(MousePointer::kHourglass);
  screen.Set(MousePointer::kDefault);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  screen.Set(MousePointer::kDefault);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(DesktopPortsTest, ErrBoxHasTheProgramsCaptionOkAndTheSentenceAsDetail) {
  MessageBoxDialog messages(nullptr);
  QString caption, text, detail;
  int buttons = 0;
  // Show returns only once the box is closed, so the box's fields are read inside the driver
  // before OK is clicked.
  testing::ModalDriver driver([&](QWidget* modal) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    if (!box) {
      modal->close();
      return;
    }
    caption = box->windowTitle();
    text = box->text();
    detail = box->detailedText();
    buttons = static_cast<int>(box->buttons().size());
    box->button(QMessageBox::Ok)->click();
  });
  messages.Show("err", "Not an LHA archive: /doc/a.txt");
  EXPECT_FALSE(driver.timedOut());
  EXPECT_EQ(caption, "Kobiki");
  EXPECT_EQ(text, "err");
  EXPECT_EQ(detail, "Not an LHA archive: /doc/a.txt");
  EXPECT_EQ(buttons, 2);  // OK, and the toggle that shows the details
}

TEST_F(DesktopPortsTest, ClipboardReceivesTheTextWhole) {
  DesktopClipboard clipboard;
  const std::string listing = "  日本語.txt  1234\n---\n";
  clipboard.SetText(listing);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), listing);
}

TEST_F(DesktopPortsTest, CurrentFolderChanges) {
  const QString before = QDir::currentPath();
  const testing::TempFolder folder;
  ProcessFolder current;
  EXPECT_TRUE(current.ChangeTo(folder.path().string()));
  EXPECT_EQ(QDir::currentPath(),
            QDir(QString::fromStdString(folder.path().string())).canonicalPath());
  EXPECT_FALSE(current.ChangeTo("/no/such/folder"));
  // The test puts the process back in the folder it started in, so later tests resolve relative
  // paths as before.
  QDir::setCurrent(before);
}

}  // namespace
}  // namespace kobiki
