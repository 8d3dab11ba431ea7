#include "app/progress_dialog.h"

#include <QCoreApplication>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <algorithm>

#include "app/program_options.h"

namespace kobiki {

int BarValue(uint64_t done, uint64_t total) {
  if (total == 0 || done >= total) return total == 0 ? 0 : kBarSteps;
  // Two steps, so that no product of sizes up to 2^64 overflows.
  const long double share = static_cast<long double>(done) / static_cast<long double>(total);
  return std::clamp(static_cast<int>(share * kBarSteps), 0, kBarSteps);
}

ProgressDialog::ProgressDialog(QWidget* parent) : parent_(parent) {}

ProgressDialog::~ProgressDialog() = default;

void ProgressDialog::Begin(const std::string& doing, uint64_t totalBytes) {
  doing_ = QString::fromStdString(doing);
  entry_.clear();
  totalBytes_ = totalBytes;
  bytesDone_ = 0;
  cancelled_ = false;
  running_ = true;
  sinceBegin_.start();
  sinceRefresh_.start();
}

bool ProgressDialog::Update(uint64_t bytesDone, const std::string& entry) {
  bytesDone_ = bytesDone;
  entry_ = QString::fromStdString(entry);
  if (sinceRefresh_.elapsed() >= kRefreshMs) {
    sinceRefresh_.restart();
    if (!dialog_ && sinceBegin_.elapsed() >= kShowAfterMs) Show();
    Refresh();
  }
  return !cancelled_;
}

void ProgressDialog::Show() {
  dialog_ = std::make_unique<QProgressDialog>(parent_);
  QProgressDialog& dialog = *dialog_;
  dialog.setObjectName("Progress");
  dialog.setWindowTitle(kProductName);
  // Modal: the window under it takes no command, no click and no key
  // while the runs go on, yet it paints.
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  dialog.setMinimumDuration(0);
  // A bar of our own whose text we set: Qt's repaints only when its
  // whole-percent text changes, so a large command's bar would stand
  // still for seconds between moves.
  bar_ = new QProgressBar;
  dialog.setBar(bar_);
  dialog.setRange(0, totalBytes_ > 0 ? kBarSteps : 0);
  dialog.setCancelButtonText("キャンセル");
  dialog.setMinimumWidth(360);
  // キャンセル, Esc and closing the dialog all cancel.
  QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [this] { cancelled_ = true; });
  QObject::connect(&dialog, &QDialog::rejected, &dialog, [this] { cancelled_ = true; });
  dialog.show();
}

void ProgressDialog::Refresh() {
  if (dialog_) {
    // The entry's name may be long; the dialog keeps its width.
    const QString entry = dialog_->fontMetrics().elidedText(entry_, Qt::ElideMiddle, 340);
    dialog_->setLabelText(doing_ + "\n" + entry);
    if (totalBytes_ > 0) {
      const int value = BarValue(bytesDone_, totalBytes_);
      dialog_->setValue(value);
      bar_->setFormat(QString::number(100.0 * value / kBarSteps, 'f', 1) + "%");
    }
  }
  // Until the dialog shows, the window only paints: a click on it must not
  // start another command in the middle of this one.
  QCoreApplication::processEvents(dialog_ ? QEventLoop::AllEvents
                                          : QEventLoop::ExcludeUserInputEvents);
}

void ProgressDialog::End() {
  running_ = false;
  bar_ = nullptr;
  dialog_.reset();
}

}  // namespace kobiki
