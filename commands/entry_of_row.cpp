/*
 * Maps list rows back to archive entries and their sizes. EntryOfRow prefers the path the parser
 * kept with a row and otherwise cuts the row text at kNameColumns characters. SizesOfRow starts
 * reading right after that same cut, so the name width and the size fields stay in step.
 * SelectedEntries, SelectedBytes and AllEntryBytes walk the rows in order and skip rows that
 * EntryOfRow rejects, so the totals row is never counted.
 */
#include "commands/entry_of_row.h"

#include <utility>

namespace kobiki {
namespace {

// Counted in characters, not bytes; the fallback entry name and the size reader both use this
// width.
constexpr int kNameColumns = 12;

// A byte that starts a character: anything but a UTF-8 continuation byte.
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

}  // namespace

// Counts character starts and returns everything before the start of character count+1. Example:
// "ABCDEFGHIJKLMN" with 12 stops at index 12 and gives "ABCDEFGHIJKL"; a count of 0 gives an empty
// view.
std::string_view FirstCharacters(std::string_view text, int count) {
  int seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!StartsCharacter(text[i])) continue;
    if (seen == count) return text.substr(0, i);
    ++seen;
  }
  return text;
}

// Scans backward, so the byte where the count-th start is found begins the tail and keeps its
// continuation bytes.
std::string_view LastCharacters(std::string_view text, int count) {
  int seen = 0;
  for (std::size_t i = text.size(); i > 0; --i) {
    if (!StartsCharacter(text[i - 1])) continue;
    if (++seen == count) return text.substr(i - 1);
  }
  return text;
}

// Only the space character counts as a blank; empty or all-blank text gives an empty string.
std::string TrimBlanks(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

std::optional<std::string> EntryOfRow(const ListRow& row) {
  if (row.isTotals) return std::nullopt;
  if (row.entryPath) return *row.entryPath;
  return TrimBlanks(FirstCharacters(row.text, kNameColumns));
}

std::vector<std::string> SelectedEntries(const ListBox& list) {
  std::vector<std::string> entries;
  const int rowCount = list.RowCount();
  for (int i = 0; i < rowCount; ++i) {
    if (!list.IsSelected(i)) continue;
    std::optional<std::string> entry = EntryOfRow(list.Row(i));
    if (entry) entries.push_back(std::move(*entry));
  }
  return entries;
}

namespace {

// The next blank-separated field of `text` from `pos`, read as a number
// with its grouping commas dropped; 0 when it holds anything else.
uint64_t NextSize(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && text[pos] == ' ') ++pos;
  uint64_t value = 0;
  bool digits = false;
  for (; pos < text.size() && text[pos] != ' '; ++pos) {
    const char c = text[pos];
    if (c == ',') continue;
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<uint64_t>(c - '0');
    digits = true;
  }
  return digits ? value : 0;
}

}  // namespace

RowSizes SizesOfRow(const ListRow& row) {
  const std::string_view text = row.text;
  // Begins just past the name columns, measured in bytes of the UTF-8 text, so a name with wide
  // characters does not shift the fields.
  std::size_t pos = FirstCharacters(text, kNameColumns).size();
  RowSizes sizes;
  sizes.original = NextSize(text, pos);
  sizes.packed = NextSize(text, pos);
  return sizes;
}

uint64_t SelectedBytes(const ListBox& list) {
  uint64_t bytes = 0;
  for (int i = 0; i < list.RowCount(); ++i) {
    // The EntryOfRow check keeps the totals row's figures out of the sum.
    if (list.IsSelected(i) && EntryOfRow(list.Row(i))) bytes += SizesOfRow(list.Row(i)).original;
  }
  return bytes;
}

RowSizes AllEntryBytes(const ListBox& list) {
  RowSizes all;
  for (int i = 0; i < list.RowCount(); ++i) {
    if (!EntryOfRow(list.Row(i))) continue;
    const RowSizes sizes = SizesOfRow(list.Row(i));
    all.original += sizes.original;
    all.packed += sizes.packed;
  }
  return all;
}

}  // namespace kobiki
