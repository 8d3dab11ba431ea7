// Opens the real window on an archive under a real X server (Xvfb), checks
// that Alt+F opens the menu FILES as a user would, closes it again so the
// rows show whole, and saves the window as PNG.
//
//   xvfb-run -a kobiki_screenshot <archive> <out.png>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QTranslator>
#include <cstdio>

#include "app/engine_archiver.h"
#include "app/form1.h"
#include "app/japanese_translation.h"
#include "app/start_up.h"

int main(int argc, char* argv[]) {
  if (argc != 3) {
    std::fputs("usage: kobiki_screenshot <archive> <out.png>\n", stderr);
    return 2;
  }
  QApplication application(argc, argv);
  if (QGuiApplication::platformName() != "xcb") {
    std::fputs("not on an X server: run under xvfb-run with QT_QPA_PLATFORM=xcb\n", stderr);
    return 1;
  }
  QTranslator translator;
  kobiki::LoadJapaneseTranslation(translator);

  kobiki::EngineArchiver engine;
  kobiki::Form1 form(engine);
  kobiki::StartUpContext context;
  context.arguments = {argv[1]};
  context.environment = [](const char*) -> const char* { return "/tmp"; };
  context.setHeaderText = [&](const std::string& text) {
    form.Label1().setText(QString::fromStdString(text));
  };
  kobiki::StartUp(form.window(), context);
  form.move(16, 16);
  form.show();
  form.activateWindow();
  if (!QTest::qWaitForWindowActive(&form, 10000)) {
    std::fputs("the window never became active\n", stderr);
    return 1;
  }
  form.List1().setCurrentIndex(form.List1().model()->index(1, 0));
  QTest::keyClick(&form, Qt::Key_F, Qt::AltModifier);
  auto* files = form.findChild<QMenu*>("FILES");
  for (int i = 0; i < 100 && !files->isVisible(); ++i) QTest::qWait(20);
  if (!files->isVisible()) {
    std::fputs("Alt+F did not open the menu\n", stderr);
    return 1;
  }
  QTest::keyClick(files, Qt::Key_Escape);
  for (int i = 0; i < 100 && files->isVisible(); ++i) QTest::qWait(20);
  QTest::qWait(200);
  const QRect area = form.frameGeometry().adjusted(-8, -8, 8, 8);
  const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(0, area.x(), area.y(),
                                                                    area.width(), area.height());
  return shot.save(QString::fromLocal8Bit(argv[2]), "PNG") ? 0 : 1;
}
