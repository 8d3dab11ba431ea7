#include "archiver/listing_line.h"

#include <algorithm>

#include "lha/format/display_width.h"

namespace kobiki {
namespace {

constexpr int kListedPathColumn = 72;

// Most of a listing is ASCII: one byte, one column.
lha::Utf8Char CharacterAt(std::string_view text, std::size_t pos) {
  const auto byte = static_cast<unsigned char>(text[pos]);
  if (byte < 0x80) return {byte, 1};
  return lha::DecodeUtf8At(text, pos);
}

int WidthOf(char32_t codePoint) { return codePoint < 0x80 ? 1 : lha::DisplayWidth(codePoint); }

}  // namespace

// One walk notes the characters of the fields (which read on past the
// line's end) and where the listed path starts (which must lie on the line).
ListingLine::ListingLine(std::string_view text, std::size_t start) : text_(text) {
  int column = 1;
  bool lineEnded = false;
  std::size_t pos = start;
  while (pos < text.size() && column < kListedPathColumn) {
    const lha::Utf8Char c = CharacterAt(text, pos);
    const int width = WidthOf(c.codePoint);
    if (column <= kLastFieldColumn) cells_[cellCount_++] = {column, width, pos, c.length};
    lineEnded = lineEnded || c.codePoint == U'\n';
    column += width;
    pos += c.length;
  }
  if (!lineEnded && column >= kListedPathColumn) pathStart_ = pos;
}

std::string ListingLine::Field(int first, int last) const {
  std::string field;
  field.reserve(static_cast<std::size_t>(last - first + 1));
  // Every cell takes at least one column, so the cell holding `first` is at
  // index first - 1 or before.
  int i = std::min(first - 1, cellCount_ - 1);
  while (i > 0 && cells_[i].column > first) --i;
  for (; i >= 0 && i < cellCount_ && cells_[i].column <= last; ++i) {
    const Cell& cell = cells_[i];
    const int cellLast = cell.column + cell.width - 1;
    if (cellLast < first) continue;
    if (cell.column >= first && cellLast <= last) {
      field.append(text_.substr(cell.offset, cell.length));
    } else {  // a wide character cut by an edge
      const int inside = std::min(cellLast, last) - std::max(cell.column, first) + 1;
      field.append(static_cast<std::size_t>(inside), ' ');
    }
  }
  return field;
}

std::optional<std::string> ListingLine::ListedPath() const {
  if (pathStart_ == std::string_view::npos) return std::nullopt;
  std::size_t end = text_.find('\n', pathStart_);
  if (end == std::string_view::npos) end = text_.size();
  if (end > pathStart_ && text_[end - 1] == '\r') --end;
  if (end <= pathStart_) return std::nullopt;
  return std::string(text_.substr(pathStart_, end - pathStart_));
}

}  // namespace kobiki
