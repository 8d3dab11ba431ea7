/*
 * Builds the main window and routes every user event into the archiver commands through window_,
 * which bundles the shared variables, the list, the dialogs and the ports. Menu items,
 * double-click, Enter and drops all go through RunCommand, which starts nothing while a progress
 * run is under way. Closing during a run cancels it, and the window closes once the command
 * returns. Geometry is given in twips and converted with the screen's logical resolution, read
 * once at construction.
 */
#include "app/form1.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <functional>

#include "app/kobiki_icon.xpm"
#include "app/list_font.h"
#include "app/list_size.h"
#include "app/program_options.h"
#include "app/twips.h"
#include "commands/delete_entries.h"
#include "commands/drop_files.h"
#include "commands/extract.h"
#include "commands/open_archive.h"
#include "commands/view.h"

namespace kobiki {
namespace {

double ScreenDotsPerInch() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // With no primary screen, 96 dots per inch is assumed.
  return screen ? screen->logicalDotsPerInch() : 96.0;
}

}  // namespace

// Members are built in their declaration order: window_ comes after every port it refers to, and
// question_ and dragFolders_ after it. The window pointer itself serves as the engine's window
// handle.
Form1::Form1(Archiver& engine)
    : dotsPerInch_(ScreenDotsPerInch()),
      list1_(new ListBoxView),
      label1_(new QLabel),
      cmDialog1_(this),
      screen_(this),
      messages_(this),
      progress_(this),
      window_{vars_,      *list1_,   cmDialog1_, screen_, messages_,
              clipboard_, programs_, folder_,    engine,  reinterpret_cast<uintptr_t>(this),
              progress_},
      question_(this) {
  setWindowTitle("Kobiki Ver.97.04");
  setWindowIcon(QIcon(QPixmap(kobiki_icon_xpm)));
  BuildMenu();
  PlaceControls();
  // At 96 dots per inch, 6252 twips is 6252*96/1440, about 417 pixels wide.
  setGeometry(Px(1188), Px(1884), Px(6252), Px(4428));
  list1_->setFocus();
  setAcceptDrops(true);
  // Drag data is made only when a drag starts, by extracting the rows selected at that moment.
  list1_->SetDragData([this] { return DragDataForSelectedRows(); });
}

int Form1::Px(int twips) const { return TwipsToPixels(twips, dotsPerInch_); }

void Form1::BuildMenu() {
  // The menu stays in the window, whatever global menu the desktop offers.
  menuBar()->setNativeMenuBar(false);
  QMenu* files = menuBar()->addMenu("ﾌｧｲﾙ(&F)");
  files->setObjectName("FILES");
  auto item = [&](const char* name, const char* caption, std::function<void()> run) {
    QAction* action = files->addAction(QString::fromUtf8(caption));
    action->setObjectName(name);
    // The window is the connection's context, so the connection ends with the window.
    connect(action, &QAction::triggered, this, std::move(run));
  };
  item("OPEN", "ｵｰﾌﾟﾝ(&O)", [this] { RunCommand([this] { OpenArchive(window_); }); });
  item("FREE", "解凍(&F)", [this] { RunCommand([this] { ExtractSelected(window_); }); });
  item("ALLF", "全解凍(&A)", [this] { RunCommand([this] { ExtractAll(window_); }); });
  item("DEL", "削除(&D)", [this] { RunCommand([this] { DeleteSelected(window_); }); });
  item("READ", "ﾃｷｽﾄ読込(&R)",
       [this] { RunCommand([this] { ViewSelected(window_, kOutsideEditorPrefix); }); });
  files->addSeparator()->setObjectName("NON");
  // Exit bypasses RunCommand but goes through close(), so the check on a running command still
  // applies.
  item("END", "終了(&X)", [this] { ExitProgram(); });
}

void Form1::PlaceControls() {
  auto* client = new QWidget(this);
  setCentralWidget(client);
  const QFont font = ListFont(dotsPerInch_);

  label1_->setParent(client);
  label1_->setObjectName("Label1");
  label1_->setFont(font);
  label1_->setTextFormat(Qt::PlainText);
  label1_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  label1_->setGeometry(Px(48), Px(144), Px(6108), Px(204));

  list1_->setParent(client);
  list1_->setObjectName("List1");
  list1_->setFont(font);
  list1_->setGeometry(Px(48), Px(336), Px(6108), Px(3480));
  // The header starts where the rows' text starts, inside the list's frame
  // and its items' margin, so the titles stand over their columns.
  const int textInset =
      list1_->frameWidth() +
      list1_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list1_) + 1;
  // Only the left margin is set, shifting the header text right by the rows' inset.
  label1_->setContentsMargins(textInset, 0, 0, 0);
  // A double-click, or Enter for a person without a mouse, views the entry.
  const auto view = [this] { RunCommand([this] { ViewSelected(window_, kNotepadPrefix); }); };
  connect(list1_, &QListView::doubleClicked, this, view);
  list1_->SetEnterAction(view);
}

void Form1::ResizeList() {
  // The frame geometry includes the window's decorations; this outer size is what
  // ListSizeForWindow works from in twips.
  const QSize outer = frameGeometry().size();
  const std::optional<ListSize> size = ListSizeForWindow(
      PixelsToTwips(outer.width(), dotsPerInch_), PixelsToTwips(outer.height(), dotsPerInch_));
  // With no size, the list keeps the one it has.
  if (!size) return;
  list1_->resize(list1_->width(), Px(size->height));
  list1_->resize(Px(size->width), list1_->height());
}

void Form1::ExitProgram() { close(); }

void Form1::RunCommand(const std::function<void()>& command) {
  // A command reached while another runs, through events its progress lets in, is dropped, not
  // queued.
  if (progress_.Running()) return;
  command();
  // closeEvent sets this when the user chose to cancel; the close happens here, after the command
  // has returned.
  if (closeAfterRun_) {
    closeAfterRun_ = false;
    close();
  }
}

QString Form1::CloseQuestion() const { return "処理の途中です。キャンセルして終了しますか?"; }

void Form1::closeEvent(QCloseEvent* event) {
  if (!progress_.Running()) {
    QMainWindow::closeEvent(event);
    return;
  }
  event->ignore();
  if (closeAfterRun_) return;  // cancelling already: the window closes when the run ends
  const QMessageBox::StandardButton answer = QMessageBox::question(
      this, kProductName, CloseQuestion(), QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
  if (answer != QMessageBox::Yes) return;
  // Checked again: the question's own event loop may have let the run finish meanwhile.
  if (progress_.Running()) {
    progress_.Cancel();
    closeAfterRun_ = true;
  } else {
    close();  // the run ended while the question stood
  }
}

QMimeData* Form1::DragDataForSelectedRows() {
  const std::vector<std::string> files = ExtractSelectedForDrag(window_, dragFolders_);
  // Null tells the list to start no drag.
  return files.empty() ? nullptr : DragDataForFiles(files);
}

void Form1::dragEnterEvent(QDragEnterEvent* event) {
  // Nothing is taken while a command runs; the drop may come again after.
  if (progress_.Running()) {
    event->ignore();
    return;
  }
  // A drop that MeaningOfDrop, given the open archive's path, finds meaningless is refused, so no
  // drop is offered.
  if (MeaningOfDrop(DroppedFiles(*event->mimeData()), vars_.ArchivePath) == DropMeaning::kNothing) {
    event->ignore();
    return;
  }
  // Never a move: a file manager would then delete what was dropped.
  event->setDropAction(Qt::CopyAction);
  event->accept();
}

void Form1::dropEvent(QDropEvent* event) {
  if (progress_.Running()) {
    event->ignore();
    return;
  }
  // Accepted even when no files came through; DropFiles decides what to do.
  std::vector<std::string> files = DroppedFiles(*event->mimeData());
  event->setDropAction(Qt::CopyAction);
  event->accept();
  // The drop returns first: the program it came from waits for it to end,
  // and would wait through the question otherwise.
  QTimer::singleShot(0, this, [this, files = std::move(files)] {
    // The outer lambda owns the files; the inner one takes them by reference, which holds because
    // RunCommand calls it before returning.
    RunCommand([&] { DropFiles(window_, question_, files); });
  });
}

void Form1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The first fit waits until the window is shown and its frame geometry includes the decorations.
  ResizeList();
}

void Form1::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  // Before the window is visible, showEvent does the fitting.
  if (isVisible()) ResizeList();
}

}  // namespace kobiki
