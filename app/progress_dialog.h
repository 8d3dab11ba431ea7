// The progress of a long command: one modal dialog over all its runs.
//
// The engine runs on the window's thread and calls Update between its
// blocks; Update lets the window paint and the dialog take a click on
// キャンセル, so no other thread ever touches a widget
// (docs/progress-and-cancel.md says why this design).
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <memory>
#include <string>

#include "archiver/ports.h"

class QProgressBar;

class QProgressDialog;
class QWidget;

namespace kobiki {

class ProgressDialog : public Progress {
 public:
  // A command that ends sooner shows nothing.
  static constexpr int kShowAfterMs = 500;
  // The dialog is redrawn, and events handled, at most this often.
  static constexpr int kRefreshMs = 40;

  explicit ProgressDialog(QWidget* parent);
  ~ProgressDialog() override;

  void Begin(const std::string& doing, uint64_t totalBytes) override;
  bool Update(uint64_t bytesDone, const std::string& entry) override;
  bool Cancelled() const override { return cancelled_; }
  void End() override;

  // Whether a command's runs are under way (Begin without End yet).
  bool Running() const { return running_; }
  // Cancels the command under way, as キャンセル does.
  void Cancel() { cancelled_ = true; }
  // The dialog on the screen; null before kShowAfterMs and between commands.
  QProgressDialog* Shown() const { return dialog_.get(); }

 private:
  void Show();
  void Refresh();

  QWidget* parent_;
  std::unique_ptr<QProgressDialog> dialog_;
  QProgressBar* bar_ = nullptr;  // owned by dialog_
  QElapsedTimer sinceBegin_;
  QElapsedTimer sinceRefresh_;
  QString doing_;
  QString entry_;
  uint64_t totalBytes_ = 0;
  uint64_t bytesDone_ = 0;
  bool running_ = false;
  bool cancelled_ = false;
};

// The bar's value, 0 to kBarSteps, for `done` of `total` bytes; a total
// the runs outgrow (the rows' sizes are only a forecast) counts as full.
inline constexpr int kBarSteps = 1000;
int BarValue(uint64_t done, uint64_t total);

}  // namespace kobiki
