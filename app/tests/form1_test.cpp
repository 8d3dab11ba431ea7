/*
 * Tests the main window Form1, built on a FakeArchiver that logs each command line and answers
 * with a scripted exit status and output. Layout is checked in twips, converted with the window's
 * own dots per inch through the Px and Twips helpers, so the checks hold at any screen scale.
 * Other tests drive the window as a person would, through menu actions, mouse clicks and keys. A
 * ModalDriver closes or fills each dialog that opens, and the tests check the command lines the
 * archiver received and the list's rows and selection.
 */
#include "app/form1.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "app/header_text.h"
#include "app/list_font.h"
#include "app/tests/qt_test_support.h"
#include "app/twips.h"
#include "archiver/testing/fake_window.h"
#include "testing/temp_folder.h"

namespace kobiki {
namespace {

struct Form1Test : testing::WithApplication, ::testing::Test {
  testing::EventLog log;
  testing::FakeArchiver archiver{log};
  Form1 form{archiver};
  // Converts twips to pixels at the window's DPI; at 96 DPI, 15 twips make one pixel.
  int Px(int twips) const { return TwipsToPixels(twips, form.DotsPerInch()); }
  int Twips(int px) const { return PixelsToTwips(px, form.DotsPerInch()); }
};

TEST_F(Form1Test, CaptionIconAndPlaceOnTheScreen) {
  EXPECT_EQ(form.windowTitle(), "Kobiki Ver.97.04");
  EXPECT_FALSE(form.windowIcon().isNull());
  EXPECT_TRUE(form.windowIcon().availableSizes().contains(QSize(32, 32)));
  // Left, top, width and height in twips; at 96 DPI the width of 6252 twips is 417 pixels.
  EXPECT_EQ(form.geometry(), QRect(Px(1188), Px(1884), Px(6252), Px(4428)));
}

TEST_F(Form1Test, MenuFilesHoldsItsItemsInOrderWithoutShortcuts) {
  QMenu* files = form.findChild<QMenu*>("FILES");
  ASSERT_NE(files, nullptr);
  EXPECT_EQ(files->title(), "ﾌｧｲﾙ(&F)");
  // The menu bar stays inside the window, so its menus are children the test can find.
  EXPECT_FALSE(form.menuBar()->isNativeMenuBar());
  // NON is the separator, with no text.
  const std::pair<QString, QString> expected[] = {
      {"OPEN", "ｵｰﾌﾟﾝ(&O)"},    {"FREE", "解凍(&F)"}, {"ALLF", "全解凍(&A)"}, {"DEL", "削除(&D)"},
      {"READ", "ﾃｷｽﾄ読込(&R)"}, {"NON", ""},          {"END", "終了(&X)"},
  };
  const QList<QAction*> actions = files->actions();
  ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(expected)));
  for (qsizetype i = 0; i < actions.size(); ++i) {
    EXPECT_EQ(actions[i]->objectName(), expected[i].first);
    EXPECT_EQ(actions[i]->text(), expected[i].second);
    EXPECT_EQ(actions[i]->isSeparator(), expected[i].first == "NON");
    EXPECT_TRUE(actions[i]->isEnabled());
    // No item has a keyboard shortcut; only the &-marked letters reach them.
    EXPECT_TRUE(actions[i]->shortcut().isEmpty());
  }
}

TEST_F(Form1Test, ControlsStandWhereTheirTwipsSay) {
  EXPECT_EQ(form.Label1().geometry(), QRect(Px(48), Px(144), Px(6108), Px(204)));
  // Until the window shows, the list keeps its own size.
  EXPECT_EQ(form.List1().geometry(), QRect(Px(48), Px(336), Px(6108), Px(3480)));
  EXPECT_EQ(form.List1().selectionMode(), QAbstractItemView::ExtendedSelection);
  // Rows keep the order they were added in; the model does not sort.
  EXPECT_FALSE(form.List1().model()->property("sortingEnabled").toBool());
}

TEST_F(Form1Test, ListFollowsTheOuterSizeWhenShownAndResized) {
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  const struct {
    int width, height;  // outer size, pixels
  } sizes[] = {{500, 400}, {700, 300}, {700, 500}, {12, 60}};
  for (const auto& s : sizes) {
    form.resize(s.width, s.height);
    // processEvents lets the resize reach the window before the sizes are read.
    QCoreApplication::processEvents();
    const QSize outer = form.frameGeometry().size();
    // 12 pixels wide is less than 200 twips: the width stays at zero.
    EXPECT_EQ(form.List1().height(), Px(std::max(Twips(outer.height()) - 1000, 0)))
        << s.width << "x" << s.height;
    EXPECT_EQ(form.List1().width(), Px(std::max(Twips(outer.width()) - 200, 0)))
        << s.width << "x" << s.height;
    EXPECT_EQ(form.List1().pos(), QPoint(Px(48), Px(336)));
  }
}

TEST_F(Form1Test, FocusStartsOnTheList) {
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  EXPECT_TRUE(form.List1().hasFocus());
}

TEST_F(Form1Test, FontKeepsFullWidthCharactersTwoColumnsWide) {
  const QFont font = form.List1().font();
  EXPECT_TRUE(font.family() == "ＭＳ ゴシック" || font.family() == "IPAGothic")
      << font.family().toStdString();
  // An even pixel size lets each full-width character be exactly two half-width characters wide,
  // so columns line up.
  EXPECT_EQ(font.pixelSize() % 2, 0);
  EXPECT_EQ(font.pixelSize(), EvenPixelSize(kListFontPoints, form.DotsPerInch()));
  EXPECT_TRUE(KeepsColumnWidths(font));
  // The header label shares the list's font, so the header and the rows use one column grid.
  EXPECT_EQ(form.Label1().font(), font);
}

TEST_F(Form1Test, HeaderTitlesEndOverTheSizeColumnsOfTheRows) {
  const QFontMetrics metrics(form.Label1().font());
  const int column = metrics.horizontalAdvance('0');
  const QString header = QString::fromStdString(HeaderText());
  const QString row = "README.TXT        1,234        567  45.9% 97-03-01 12:34:56";
  // Measures the text up to the end of piece, which is where that piece ends on screen.
  auto rightEdge = [&](const QString& text, const QString& piece) {
    return metrics.horizontalAdvance(text.left(text.indexOf(piece) + piece.size()));
  };
  EXPECT_EQ(rightEdge(header, "オリジナル"), rightEdge(row, "1,234"));
  EXPECT_EQ(rightEdge(header, "圧縮後"), rightEdge(row, "567"));
  EXPECT_EQ(rightEdge(header, "圧縮率"), rightEdge(row, "45.9%"));
  // README.TXT, eight spaces and 1,234 take 23 columns, and the header's title must end at that
  // same point.
  EXPECT_EQ(rightEdge(header, "オリジナル"), 23 * column);
}

TEST_F(Form1Test, ShiftClickSelectsARangeAndAPlainClickOneRow) {
  std::vector<ListRow> rows;
  for (int i = 0; i < 6; ++i) rows.push_back({"row " + std::to_string(i), std::nullopt, false});
  form.List1().AddRows(rows);
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  QListView& list = form.List1();
  auto click = [&](int row, Qt::KeyboardModifiers modifiers) {
    const QRect rect = list.visualRect(list.model()->index(row, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, modifiers, rect.center());
  };
  // Clicking 1 and then Shift-clicking 3 selects rows 1 to 3, and Ctrl-clicking 5 adds row 5. A
  // plain click on 4 then leaves only row 4.
  click(1, Qt::NoModifier);
  click(3, Qt::ShiftModifier);
  click(5, Qt::ControlModifier);
  const bool selected[] = {false, true, true, true, false, true};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(form.List1().IsSelected(i), selected[i]) << i;
  click(4, Qt::NoModifier);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(form.List1().IsSelected(i), i == 4) << i;
}

TEST_F(Form1Test, RowsStayInTheOrderTheyCameAndCanBeRemoved) {
  form.List1().AddRows({{"b", std::nullopt, false}, {"a", std::nullopt, false}});
  form.List1().AddRow({"c", "dir/c", false});
  // Removing row 0 drops "b", leaving "a" and then "c" with its entry path.
  form.List1().RemoveRow(0);
  ASSERT_EQ(form.List1().RowCount(), 2);
  EXPECT_EQ(form.List1().Row(0).text, "a");
  EXPECT_EQ(form.List1().Row(1).entryPath, "dir/c");
  // The model shows each row's text.
  EXPECT_EQ(form.List1().model()->index(1, 0).data().toString(), "c");
  form.List1().Clear();
  EXPECT_EQ(form.List1().RowCount(), 0);
}

TEST_F(Form1Test, EndClosesTheWindow) {
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.findChild<QAction*>("END")->trigger();
  EXPECT_FALSE(form.isVisible());
}

TEST_F(Form1Test, OpenRunsThroughTheDialogAndListsTheChosenArchive) {
  // The path need not exist, because the FakeArchiver answers any command.
  const QString path = QDir::temp().filePath("kobiki-open-test.lzh");
  testing::ModalDriver driver([&](QWidget* modal) {
    auto* dialog = qobject_cast<QDialog*>(modal);
    auto* edit = modal->findChild<QLineEdit*>("fileNameEdit");
    if (!dialog || !edit) {
      modal->close();
      return;
    }
    edit->setText(path);
    dialog->accept();
  });
  archiver.respond = [](const std::string&) {
    // A listing of one entry gives two rows: the entry and the totals.
    return testing::FakeArchiver::Answer{0, "--\n  A.TXT\n-\n  1 file\n"};
  };
  form.findChild<QAction*>("OPEN")->trigger();
  EXPECT_FALSE(driver.timedOut());
  EXPECT_EQ(form.window().vars.ArchivePath, path.toStdString());
  // Exactly one command ran: "l" followed by the chosen path.
  EXPECT_EQ(archiver.commandLines, std::vector<std::string>{"l " + path.toStdString()});
  EXPECT_EQ(form.List1().RowCount(), 2);
}

TEST_F(Form1Test, ExtractItemsAskForTheFolderAndDeleteRunsTheEngine) {
  form.window().vars.ArchivePath = "/arc/tools.lzh";
  // Row 0 is an entry and row 1 the totals row; only the entry is selected.
  form.List1().AddRows({{"A.TXT", "A.TXT", false}, {"1 file", std::nullopt, true}});
  form.List1().selectionModel()->select(form.List1().model()->index(0, 0),
                                        QItemSelectionModel::Select);
  for (const char* item : {"FREE", "ALLF"}) {
    QString title;
    testing::ModalDriver driver([&](QWidget* modal) {
      title = modal->windowTitle();
      modal->close();
    });
    // Closing the folder dialog leaves the extraction unrun, so no command is logged.
    form.findChild<QAction*>(item)->trigger();
    EXPECT_FALSE(driver.timedOut()) << item;
    EXPECT_EQ(title, "作業ディレクトリ") << item;
  }
  EXPECT_TRUE(archiver.commandLines.empty());

  form.findChild<QAction*>("DEL")->trigger();
  ASSERT_EQ(archiver.commandLines.size(), 1u);
  // The delete command starts with "d", the archive path and a space, 17 characters, followed by
  // the selected entry names.
  EXPECT_EQ(archiver.commandLines[0].substr(0, 17), "d /arc/tools.lzh ");
  EXPECT_NE(archiver.commandLines[0].find("A.TXT"), std::string::npos);
}

// Without a mouse: Enter views the entry as a double-click does; arrows,
// Shift and Ctrl select as in any list.
TEST_F(Form1Test, EnterOnTheListViewsTheSelectedEntryAsADoubleClickDoes) {
  const QString startFolder = QDir::currentPath();  // the view moves into its folder
  const testing::TempFolder temp;
  form.window().vars.ArchivePath = "/arc/A.LZH";
  // The extraction folder is taken from the folder of ReadmePath, as the expected command line
  // shows.
  form.window().vars.ReadmePath = temp / "readme.txt";
  form.List1().AddRow({"A.TXT", std::string("A.TXT"), false});
  form.List1().AddRow({"B.TXT", std::string("B.TXT"), false});
  // The extraction fails, so no editor starts: the run is what is checked.
  archiver.respond = [](const std::string&) { return testing::FakeArchiver::Answer{1, ""}; };
  form.show();
  form.List1().setFocus();
  // Down makes A.TXT the current and selected row.
  QTest::keyClick(&form.List1(), Qt::Key_Down);
  {
    // Closes each message box that the failed extraction shows.
    testing::ModalDriver driver([](QWidget* modal) { modal->close(); });
    QTest::keyClick(&form.List1(), Qt::Key_Return);
    QTest::keyClick(&form.List1(), Qt::Key_Enter, Qt::KeypadModifier);
  }
  // Return and keypad Enter each ran one "x -c" of A.TXT into the temporary folder.
  const std::string line = "x -c /arc/A.LZH " + temp.path().string() + "/ ";
  EXPECT_EQ(archiver.commandLines, (std::vector<std::string>{line + "A.TXT", line + "A.TXT"}));

  archiver.commandLines.clear();
  {
    testing::ModalDriver driver([](QWidget* modal) { modal->close(); });
    // Double-clicking row 0 runs the same command once.
    emit form.List1().doubleClicked(form.List1().model()->index(0, 0));
  }
  EXPECT_EQ(archiver.commandLines, (std::vector<std::string>{line + "A.TXT"}));
  // Restores the current folder that viewing changed.
  QDir::setCurrent(startFolder);
}

TEST_F(Form1Test, ArrowsShiftAndCtrlSelectAsInAnyList) {
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "D.TXT"})
    form.List1().AddRow({name, std::string(name), false});
  form.show();
  ListBoxView& list = form.List1();
  list.setFocus();
  auto selected = [&] {
    std::vector<int> rows;
    for (int i = 0; i < list.RowCount(); ++i)
      if (list.IsSelected(i)) rows.push_back(i);
    return rows;
  };
  QTest::keyClick(&list, Qt::Key_Down);  // the first row becomes current and selected
  EXPECT_EQ(selected(), (std::vector<int>{0}));
  QTest::keyClick(&list, Qt::Key_Down, Qt::ShiftModifier);
  QTest::keyClick(&list, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(selected(), (std::vector<int>{0, 1, 2}));
  QTest::keyClick(&list, Qt::Key_Down);
  EXPECT_EQ(selected(), (std::vector<int>{3}));
  // Ctrl+Up moves the current row to 1 without changing the selection. Ctrl+Space then toggles row
  // 1 on, giving rows 1 and 3.
  QTest::keyClick(&list, Qt::Key_Up, Qt::ControlModifier);
  QTest::keyClick(&list, Qt::Key_Up, Qt::ControlModifier);
  QTest::keyClick(&list, Qt::Key_Space, Qt::ControlModifier);
  EXPECT_EQ(selected(), (std::vector<int>{1, 3}));
  // Home selects the first row alone.
  QTest::keyClick(&list, Qt::Key_Home);
  EXPECT_EQ(selected(), (std::vector<int>{0}));
  // The list is the one control that takes focus: Tab and Shift+Tab keep it.
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  QTest::keyClick(&list, Qt::Key_Tab);
  EXPECT_TRUE(list.hasFocus());
  QTest::keyClick(&list, Qt::Key_Backtab, Qt::ShiftModifier);
  EXPECT_TRUE(list.hasFocus());
}

}  // namespace
}  // namespace kobiki
