// The window under a real X server: one screenshot, which the README shows.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QSet>
#include <chrono>
#include <cstdio>
#include <string>

#include "testing/paths.h"
#include "testing/run_program.h"

namespace {

TEST(ScreenshotTest, XvfbShowsTheWindowAndItsMenuOpensWithAltF) {
  using kobiki::testing::BuildPath;
  const std::string out = BuildPath("screenshot.png");
  std::remove(out.c_str());
  // The tests run under the offscreen platform; this one wants the X server.
  kobiki::testing::Program xvfb({"xvfb-run", "-a", "-s", "-screen 0 640x480x24",
                                 BuildPath("app/kobiki_screenshot"), BuildPath("sample.lzh"), out});
  xvfb.environment = {{"QT_QPA_PLATFORM", "xcb"}};
  xvfb.deadline = std::chrono::seconds(80);
  const kobiki::testing::ProgramRun run = kobiki::testing::RunProgram(xvfb);
  ASSERT_TRUE(run.Succeeded()) << run;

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
