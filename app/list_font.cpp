/*
 * Chooses the list's font and sizes it in even pixels. KeepsColumnWidths checks that half-width
 * characters advance one unit and full-width ones two, so that the fixed-width rows line up under
 * the header.
 */
#include "app/list_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>
#include <cmath>

namespace kobiki {

int EvenPixelSize(double points, double dotsPerInch) {
  const double pixels = points * dotsPerInch / 72.0;
  // Example: 9 points at 96 dots per inch is exactly 12 pixels and stays 12; at 120 dots per inch
  // it is 15, which rounds to 16. The result is never below 2.
  return std::max(2, static_cast<int>(std::lround(pixels / 2.0)) * 2);
}

QFont ListFont(double dotsPerInch) {
  const QStringList families = QFontDatabase::families();
  // IPAGothic is requested whether or not it is installed; the monospace hint below still applies.
  const QString family = families.contains("ＭＳ ゴシック") ? "ＭＳ ゴシック" : "IPAGothic";
  QFont font(family);
  font.setPixelSize(EvenPixelSize(kListFontPoints, dotsPerInch));
  font.setWeight(QFont::Normal);
  font.setStyleHint(QFont::Monospace);
  return font;
}

bool KeepsColumnWidths(const QFont& font) {
  const QFontMetrics metrics(font);
  const int half = metrics.horizontalAdvance('0');
  for (const QString narrow : {"A", "i", " ", "ｱ", ",", "%"}) {
    if (metrics.horizontalAdvance(narrow) != half) return false;
  }
  for (const QString wide : {"ア", "漢", "　", "圧", "Ａ"}) {
    if (metrics.horizontalAdvance(wide) != 2 * half) return false;
  }
  return true;
}

}  // namespace kobiki
