// Form1: the program's one window.
//
// It owns the shared variables, the rows and the one file dialog, and is
// where every event enters: the menu FILES, the list's double-click, size
// changes and closing. Sizes are given in twips and turned into pixels by
// the screen's logical resolution.
#pragma once

#include <QMainWindow>

#include "app/desktop_ports.h"
#include "app/drag_and_drop.h"
#include "app/file_dialog.h"
#include "app/list_box_view.h"
#include "app/programs/program_starter_linux.h"
#include "app/progress_dialog.h"
#include "archiver/ports.h"
#include "archiver/shared_variables.h"
#include "commands/drag_out.h"

class QLabel;
class QMimeData;

namespace kobiki {

class Form1 : public QMainWindow {
 public:
  // `engine` runs every archiver command; it must outlive the window.
  explicit Form1(Archiver& engine);

  Window& window() { return window_; }
  ListBoxView& List1() { return *list1_; }
  QLabel& Label1() { return *label1_; }
  FileDialog& CMDialog1() { return cmDialog1_; }
  ProgressDialog& Work() { return progress_; }
  QString CloseQuestion() const;
  double DotsPerInch() const { return dotsPerInch_; }

  // Fits List1 to the window's outer size.
  void ResizeList();
  void ExitProgram();

  // What rows dragged out of List1 carry: their entries, extracted into a
  // folder of their own, offered as files; null when nothing came out.
  QMimeData* DragDataForSelectedRows();

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  // Files dropped on the window are opened or added (commands/drop_files.h).
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // Closing while a command runs asks whether to cancel it first.
  void closeEvent(QCloseEvent* event) override;

 private:
  int Px(int twips) const;
  void BuildMenu();
  void PlaceControls();
  // Runs a command of the menu or the list, unless one is under way: its
  // runs let events through to paint, and those must start nothing else.
  void RunCommand(const std::function<void()>& command);

  double dotsPerInch_;
  SharedVariables vars_;
  ListBoxView* list1_;
  QLabel* label1_;
  FileDialog cmDialog1_;
  WaitCursor screen_;
  MessageBoxDialog messages_;
  DesktopClipboard clipboard_;
  LinuxProgramStarter programs_;
  ProcessFolder folder_;
  ProgressDialog progress_;
  Window window_;
  YesNoBox question_;
  bool closeAfterRun_ = false;
  DragFolders dragFolders_;
};

}  // namespace kobiki
