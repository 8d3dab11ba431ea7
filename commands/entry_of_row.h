// Which archive entries the rows of List1 stand for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archiver/ports.h"

namespace kobiki {

// The entry a command acts on for `row`: the listed path the parser kept
// with it, which is exactly where extraction puts the file and which
// selects only the entries that have it. A row without one (text that was
// not an entry line) falls back to its first 12 characters, trimmed of
// blanks. The totals row names no entry.
std::optional<std::string> EntryOfRow(const ListRow& row);

// The entries of the selected rows of `list`, in row order, whatever order
// they were selected in. A selected row that names no entry adds nothing;
// rows that share a listed path give it once each.
std::vector<std::string> SelectedEntries(const ListBox& list);

// The sizes a row shows after its 12 name columns, commas dropped: the
// entry's original and packed bytes; 0 for a size the row does not show.
struct RowSizes {
  uint64_t original = 0;
  uint64_t packed = 0;
};
RowSizes SizesOfRow(const ListRow& row);

// What a command's runs will handle, read from the rows for its progress:
// the original bytes of the selected rows that name an entry.
uint64_t SelectedBytes(const ListBox& list);

// The original and the packed bytes of every row that names an entry.
RowSizes AllEntryBytes(const ListBox& list);

// The first `count` characters of UTF-8 `text` (all of it when shorter).
std::string_view FirstCharacters(std::string_view text, int count);

// The last `count` characters of UTF-8 `text` (all of it when shorter).
std::string_view LastCharacters(std::string_view text, int count);

// `text` without leading and trailing blanks; inner blanks stay.
std::string TrimBlanks(std::string_view text);

}  // namespace kobiki
