/*
 * Decodes UTF-8 one code point at a time and counts display columns: two for a code point inside
 * one of the included wide ranges, one otherwise. DecodeUtf8At feeds DisplayWidth. DisplayColumns
 * sums widths over a string, and FitToColumns cuts and pads a string to an exact column count.
 * Both step by the decoded length, so invalid bytes still advance by one.
 */
#include "lha/format/display_width.h"

#include <algorithm>
#include <iterator>

namespace lha {
namespace {

struct Range {
  char32_t first;
  char32_t last;
};

constexpr Range kWideRanges[] = {
#include "lha/format/east_asian_wide.inc"
};

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

Utf8Char DecodeUtf8At(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  if (lead < 0x80) return {lead, 1};
  // 0xC0 and 0xC1 are left out because they can only begin overlong two-byte forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return {lead, 1};
  }
  // A sequence cut off by the end of the text decodes its lead byte alone.
  if (pos + length > text.size()) return {lead, 1};
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[pos + i]);
    if (!IsContinuation(byte)) return {lead, 1};
    // Six payload bits per continuation byte: E3 81 82 gives 3, then 0xC1, then 0x3042.
    value = (value << 6) | (byte & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return {lead, 1};
  }
  return {value, length};
}

int DisplayWidth(char32_t codePoint) {
  // Names are mostly ASCII; they lie below the first wide range.
  if (codePoint < kWideRanges[0].first) return 1;
  const auto* end = std::end(kWideRanges);
  // upper_bound needs the table sorted by first; it finds the first range starting after
  // codePoint, so only the range before it can hold codePoint.
  const auto* it =
      std::upper_bound(std::begin(kWideRanges), end, codePoint,
                       [](char32_t value, const Range& range) { return value < range.first; });
  if (it == std::begin(kWideRanges)) return 1;
  --it;
  return codePoint <= it->last ? 2 : 1;
}

int DisplayColumns(std::string_view utf8) {
  int columns = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Utf8Char ch = DecodeUtf8At(utf8, pos);
    columns += DisplayWidth(ch.codePoint);
    pos += ch.length;
  }
  return columns;
}

std::string FitToColumns(std::string_view utf8, int columns) {
  std::string out;
  int used = 0;
  for (std::size_t pos = 0; pos < utf8.size() && used < columns;) {
    const Utf8Char ch = DecodeUtf8At(utf8, pos);
    const int width = DisplayWidth(ch.codePoint);
    // A wide character with one column left stops the loop. For "a日本語ファイル名" in 12 columns, used
    // reaches 11 and イ would need 13, so one blank pads the end.
    if (used + width > columns) break;
    out.append(utf8.substr(pos, ch.length));
    used += width;
    pos += ch.length;
  }
  out.append(static_cast<std::size_t>(columns - used), ' ');
  return out;
}

}  // namespace lha
