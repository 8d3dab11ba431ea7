// The font of List1 and Label1.
//
// Rows and header are laid out in display columns, so the font must give
// every full-width character exactly the advance of two half-width ones.
// "ＭＳ ゴシック" does; where it is missing, IPAGothic (Debian's
// fonts-ipafont-gothic) does too, but only at even pixel sizes, and Qt
// reports it as not fixed-pitch: the advances are what count.
#pragma once

#include <QFont>

namespace kobiki {

inline constexpr double kListFontPoints = 9.6;

// The even pixel size nearest to `points` at `dotsPerInch` (at least 2).
int EvenPixelSize(double points, double dotsPerInch);

// "ＭＳ ゴシック" when installed, else IPAGothic, at the even pixel size
// nearest 9.6 points.
QFont ListFont(double dotsPerInch);

// Whether half-width characters share one advance and full-width ones take
// exactly two of them in `font`.
bool KeepsColumnWidths(const QFont& font);

}  // namespace kobiki
