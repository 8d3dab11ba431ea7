// Window sizes are given in twips, 1440 to the inch: 15 twips make one
// pixel at 96 pixels per inch, 12 at 120.
#pragma once

#include <cmath>

namespace kobiki {

inline int TwipsToPixels(int twips, double dotsPerInch) {
  return static_cast<int>(std::lround(twips * dotsPerInch / 1440.0));
}

inline int PixelsToTwips(int pixels, double dotsPerInch) {
  return static_cast<int>(std::lround(pixels * 1440.0 / dotsPerInch));
}

}  // namespace kobiki
