/*
 * Checks ListSizeForWindow, which derives the list's size in twips from the window's outer size,
 * and the conversion between twips and pixels in both directions.
 */
#include "app/list_size.h"

#include <gtest/gtest.h>

#include "app/twips.h"

namespace kobiki {
namespace {

TEST(ListSizeTest, FollowsTheWindowsOuterSize) {
  struct Case {
    int width, height;
    std::optional<std::pair<int, int>> list;  // width, height
  };
  const Case cases[] = {
      {6500, 5000, std::pair{6300, 4000}},
      {6500, 701, std::pair{6300, 0}},  // a negative height stays at zero
      {121, 5000, std::pair{0, 4000}},  // so does a negative width
      {199, 999, std::pair{0, 0}},
      {200, 1000, std::pair{0, 0}},
      {6500, 700, std::nullopt},  // 700 high or less: unchanged
      {120, 5000, std::nullopt},  // 120 wide or less: unchanged
      {0, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    // The list is width minus 200 and height minus 1000, each clamped at zero: 6500 by 5000 gives
    // 6300 by 4000, and 701 high gives height 0. A window 120 wide or less, or 700 high or less,
    // gives no size.
    const std::optional<ListSize> size = ListSizeForWindow(c.width, c.height);
    ASSERT_EQ(size.has_value(), c.list.has_value()) << c.width << "x" << c.height;
    if (size) {
      EXPECT_EQ(size->width, c.list->first) << c.width << "x" << c.height;
      EXPECT_EQ(size->height, c.list->second) << c.width << "x" << c.height;
    }
  }
}

TEST(TwipsTest, FifteenTwipsAPixelAt96AndTwelveAt120) {
  // 6252 × 96 / 1440 is 416.8, rounded to 417; 1440 twips is one inch at any DPI.
  EXPECT_EQ(TwipsToPixels(6252, 96), 417);
  EXPECT_EQ(TwipsToPixels(1440, 96), 96);
  EXPECT_EQ(TwipsToPixels(6252, 120), 521);
  EXPECT_EQ(PixelsToTwips(100, 96), 1500);
  EXPECT_EQ(PixelsToTwips(100, 120), 1200);
}

}  // namespace
}  // namespace kobiki
