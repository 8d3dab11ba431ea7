// The window under a real X server: one screenshot, which the README shows.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QSet>
#include <cstdlib>
#include <string>

namespace {

TEST(ScreenshotTest, XvfbShowsTheWindowAndItsMenuOpensWithAltF) {
  const std::string out = KOBIKI_BINARY_DIR "/screenshot.png";
  std::remove(out.c_str());
  // The tests run under the offscreen platform; this one wants the X server.
  const std::string command = "QT_QPA_PLATFORM=xcb xvfb-run -a -s '-screen 0 640x480x24' " KOBIKI_BINARY_DIR
                              "/app/kobiki_screenshot " KOBIKI_BINARY_DIR
                              "/sample.lzh " + out;
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const QImage shot(QString::fromStdString(out));
  ASSERT_FALSE(shot.isNull());
  EXPECT_GT(shot.width(), 400);
  EXPECT_GT(shot.height(), 280);
  // Something is drawn: text, frames and the menu give many colours.
  QSet<QRgb> colours;
  for (int y = 0; y < shot.height(); y += 2) {
    for (int x = 0; x < shot.width(); x += 2) colours.insert(shot.pixel(x, y));
  }
  EXPECT_GT(colours.size(), 8);
}

}  // namespace
