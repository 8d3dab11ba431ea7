/*
 * Walks the listing from the line feed that ends the line holding its first "--". Each line
 * becomes a ListRow built from fixed columns of a ListingLine, until a line starts with '-'; the
 * line after that separator is then added as the totals row.
 */
#include "archiver/parse_listing.h"

#include <algorithm>

#include "archiver/listing_line.h"
#include "archiver/size_column.h"

namespace kobiki {
namespace {

constexpr std::size_t npos = std::string_view::npos;

ListRow RowOf(const ListingLine& line) {
  ListRow row;
  std::string& text = row.text;
  // An all-ASCII row is 59 bytes; wide characters take more bytes and only grow the string.
  text.reserve(64);
  text += line.Field(3, 14);
  text += ' ';
  text += SizeColumn(line.Field(17, 26));
  text += ' ';
  text += SizeColumn(line.Field(27, 36));
  text += ' ';
  text += line.Field(36, 41);
  text += ' ';
  text += line.Field(43, 50);
  text += ' ';
  text += line.Field(52, 59);
  return row;
}

// The first line feed after `pos`, or npos.
std::size_t NextLineFeed(std::string_view text, std::size_t pos) {
  return text.find('\n', pos + 1);
}

}  // namespace

std::vector<ListRow> ListingRows(std::string_view text) {
  std::vector<ListRow> rows;
  // Each row starts right after a line feed, so the count of line feeds bounds the number of rows.
  rows.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
  const std::size_t separator = text.find("--");
  // p is always the line feed that ends the line before the current one.
  std::size_t p = NextLineFeed(text, separator == npos ? 0 : separator);
  // The check p + 1 < size stops at a final line feed, so a trailing newline adds no empty row.
  while (p != npos && p + 1 < text.size() && text[p + 1] != '-') {
    const ListingLine line(text, p + 1);
    ListRow row = RowOf(line);
    row.entryPath = line.ListedPath();
    rows.push_back(std::move(row));
    p = NextLineFeed(text, p);
  }
  if (p == npos || p + 1 >= text.size()) return rows;  // no closing separator

  p = NextLineFeed(text, p);
  if (p == npos || p + 1 >= text.size()) return rows;  // no totals line
  ListRow totals = RowOf(ListingLine(text, p + 1));
  totals.isTotals = true;
  rows.push_back(std::move(totals));
  return rows;
}

void ParseListing(Window& window) { window.List1.AddRows(ListingRows(window.vars.OutputBuffer)); }

}  // namespace kobiki
