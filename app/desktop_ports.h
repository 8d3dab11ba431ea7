// The window's small ports on the Qt desktop: the mouse pointer, the
// message box, the clipboard and the current folder.
#pragma once

#include "archiver/ports.h"

class QWidget;

namespace kobiki {

// Hourglass 11 is Qt's wait cursor over `window` (the main window, so a
// progress dialog over it keeps the normal pointer for キャンセル), or over
// the whole application when there is none; default 0 takes it away
// again. Setting the same pointer twice changes nothing.
class WaitCursor : public MousePointer {
 public:
  explicit WaitCursor(QWidget* window = nullptr) : window_(window) {}
  ~WaitCursor() override;
  void Set(int pointer) override;

 private:
  QWidget* window_;
  bool waiting_ = false;
};

// A modal box captioned "Kobiki" with an OK button; the detail, when there
// is one, is the box's detailed text.
class MessageBoxDialog : public MessageBox {
 public:
  explicit MessageBoxDialog(QWidget* parent) : parent_(parent) {}
  void Show(const std::string& text, const std::string& detail) override;

 private:
  QWidget* parent_;
};

class DesktopClipboard : public Clipboard {
 public:
  void SetText(const std::string& text) override;
};

class ProcessFolder : public CurrentFolder {
 public:
  bool ChangeTo(const std::string& folder) override;
};

}  // namespace kobiki
