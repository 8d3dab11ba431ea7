#include "commands/entry_of_row.h"

#include <utility>

namespace kobiki {
namespace {

constexpr int kNameColumns = 12;

// A byte that starts a character: anything but a UTF-8 continuation byte.
bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

}  // namespace

std::string_view FirstCharacters(std::string_view text, int count) {
  int seen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!StartsCharacter(text[i])) continue;
    if (seen == count) return text.substr(0, i);
    ++seen;
  }
  return text;
}

std::string_view LastCharacters(std::string_view text, int count) {
  int seen = 0;
  for (std::size_t i = text.size(); i > 0; --i) {
    if (!StartsCharacter(text[i - 1])) continue;
    if (++seen == count) return text.substr(i - 1);
  }
  return text;
}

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

}  // namespace kobiki
