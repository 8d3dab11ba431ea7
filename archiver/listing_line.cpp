#include "archiver/listing_line.h"

#include "lha/display_width.h"

namespace kobiki {
namespace {
constexpr int kLastFieldColumn = 59;
constexpr int kListedPathColumn = 72;
}  // namespace

ListingLine::ListingLine(std::string_view text, std::size_t start) : text_(text), start_(start) {
  int column = 1;
  for (std::size_t pos = start; pos < text.size() && column <= kLastFieldColumn;) {
    const lha::Utf8Char c = lha::DecodeUtf8At(text, pos);
    const int width = lha::DisplayWidth(c.codePoint);
    cells_.push_back({column, width, pos, c.length});
    column += width;
    pos += c.length;
  }
}

std::string ListingLine::Field(int first, int last) const {
  std::string field;
  for (const Cell& cell : cells_) {
    const int cellLast = cell.column + cell.width - 1;
    if (cellLast < first) continue;
    if (cell.column > last) break;
    if (cell.column >= first && cellLast <= last) {
      field.append(text_.substr(cell.offset, cell.length));
    } else {
      const int inside = std::min(cellLast, last) - std::max(cell.column, first) + 1;
      field.append(static_cast<std::size_t>(inside), ' ');
    }
  }
  return field;
}

std::optional<std::string> ListingLine::ListedPath() const {
  int column = 1;
  std::size_t pos = start_;
  while (pos < text_.size() && column < kListedPathColumn) {
    const lha::Utf8Char c = lha::DecodeUtf8At(text_, pos);
    if (c.codePoint == U'\n') return std::nullopt;
    column += lha::DisplayWidth(c.codePoint);
    pos += c.length;
  }
  std::size_t end = text_.find('\n', pos);
  if (end == std::string_view::npos) end = text_.size();
  if (end > pos && text_[end - 1] == '\r') --end;
  if (end <= pos) return std::nullopt;
  return std::string(text_.substr(pos, end - pos));
}

}  // namespace kobiki
