/*
 * Implements the window's desktop ports with Qt: a wait cursor, a modal message box, the clipboard
 * and the process's current folder. Each call goes straight to one Qt facility. Only WaitCursor
 * keeps state between calls, so that repeated requests for the same pointer do nothing.
 */
#include "app/desktop_ports.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMessageBox>
#include <QWidget>

#include "app/program_options.h"

namespace kobiki {

// Restores the normal pointer, so an hourglass never outlives this object.
WaitCursor::~WaitCursor() { Set(kDefault); }

void WaitCursor::Set(int pointer) {
  const bool wait = pointer == kHourglass;
  // waiting_ keeps override cursors paired: QApplication stacks them, so setting the hourglass
  // twice would need two restores.
  if (wait == waiting_) return;
  if (window_) {
    if (wait) {
      window_->setCursor(Qt::WaitCursor);
    } else {
      window_->unsetCursor();
    }
  } else if (wait) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
  } else {
    QApplication::restoreOverrideCursor();
  }
  waiting_ = wait;
}

void MessageBoxDialog::Show(const std::string& text, const std::string& detail) {
  QMessageBox box(QMessageBox::NoIcon, kProductName, QString::fromStdString(text), QMessageBox::Ok,
                  parent_);
  if (!detail.empty()) box.setDetailedText(QString::fromStdString(detail));
  box.exec();
}

void DesktopClipboard::SetText(const std::string& text) {
  QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

bool ProcessFolder::ChangeTo(const std::string& folder) {
  return QDir::setCurrent(QString::fromStdString(folder));
}

}  // namespace kobiki
