// How List1 follows the window's outer size.
#pragma once

#include <optional>

namespace kobiki {

struct ListSize {
  int width;   // twips
  int height;  // twips
};

// The list's new size for a window whose outer size (frame, caption and
// menu bar included) is `width` by `height` twips: 200 narrower and 1000
// lower, so its right edge stays 152 twips inside the window's and its
// bottom 664 above. No new size for a window of 700 twips high or less, or
// 120 wide or less. A negative size is kept at zero.
std::optional<ListSize> ListSizeForWindow(int width, int height);

}  // namespace kobiki
