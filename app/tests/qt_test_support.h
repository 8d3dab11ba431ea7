// A QApplication for window tests, and a driver for modal dialogs, which
// otherwise block a test until someone closes them.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace kobiki::testing {

inline QApplication& Application() {
  static int argc = 1;
  static char name[] = "kobiki_tests";
  static char* argv[] = {name, nullptr};
  // Never destroyed: Qt's own globals may be gone by the time statics are.
  static QApplication* application = new QApplication(argc, argv);
  return *application;
}

// First base of a fixture whose members are widgets.
struct WithApplication {
  WithApplication() { Application(); }
};

// From its construction on, hands each modal widget that shows to `act`
// (once per widget). After `limitMs` it rejects whatever modal widget is
// left and notes the time-out, so a dialog that never closes fails the
// test instead of hanging it.
class ModalDriver {
 public:
  ModalDriver(std::function<void(QWidget*)> act, int limitMs = 10000) : act_(std::move(act)) {
    clock_.start();
    QObject::connect(&timer_, &QTimer::timeout, [this, limitMs] { Poll(limitMs); });
    timer_.start(20);
  }
  bool timedOut() const { return timedOut_; }
  int handled() const { return handled_; }

 private:
  void Poll(int limitMs) {
    QWidget* modal = QApplication::activeModalWidget();
    if (clock_.elapsed() > limitMs) {
      timedOut_ = true;
      while ((modal = QApplication::activeModalWidget())) modal->close();
      timer_.stop();
      return;
    }
    if (!modal || !modal->isVisible() || modal == last_) return;
    last_ = modal;
    ++handled_;
    act_(modal);
  }
  std::function<void(QWidget*)> act_;
  QTimer timer_;
  QElapsedTimer clock_;
  QWidget* last_ = nullptr;
  bool timedOut_ = false;
  int handled_ = 0;
};

}  // namespace kobiki::testing
