/*
 * Checks SelectedEntries over a fixed set of rows. It walks the selected rows in row order and
 * names each by its listed path or, lacking one, by its row text. It keeps a path as often as rows
 * share it and skips the totals row.
 */
#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "commands/entry_of_row.h"
#include "commands/tests/test_support.h"

namespace kobiki {
namespace {

using testing::EntryRow;
using testing::FakeListBox;
using testing::TotalsRow;

TEST(SelectedEntries, GivesTheEntriesOfTheSelectedRowsInRowOrder) {
  // Row 2 has no listed path, so its name comes from the first twelve characters of its text,
  // trimmed: "OLD NAME.TXT".
  const std::vector<ListRow> rows = {
      EntryRow("README.TXT"),                                    // 0
      EntryRow("docs/a-very-long-name.txt"),                     // 1
      ListRow{"OLD NAME.TXT       1,234", std::nullopt, false},  // 2: no listed path
      EntryRow("docs/a-very-long-name.txt"),                     // 3: same path as row 1
      TotalsRow(),                                               // 4
  };
  struct Case {
    const char* what;
    std::set<int> selected;
    std::vector<std::string> entries;
  };
  const Case cases[] = {
      {"nothing selected", {}, {}},
      {"one row", {0}, {"README.TXT"}},
      {"row order, whatever the order of selection",
       {3, 0, 2},
       {"README.TXT", "OLD NAME.TXT", "docs/a-very-long-name.txt"}},
      {"the listed path, not the name cut to 12 columns", {1}, {"docs/a-very-long-name.txt"}},
      {"a shared path once for each row",
       {1, 3},
       {"docs/a-very-long-name.txt", "docs/a-very-long-name.txt"}},
      {"the totals row adds nothing", {4}, {}},
      {"every row",
       {0, 1, 2, 3, 4},
       {"README.TXT", "docs/a-very-long-name.txt", "OLD NAME.TXT", "docs/a-very-long-name.txt"}},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh list, so no selection carries over from the case before.
    FakeListBox list;
    list.rows = rows;
    list.selected = c.selected;
    EXPECT_EQ(SelectedEntries(list), c.entries) << c.what;
  }
}

TEST(SelectedEntries, AnEmptyListGivesNone) {
  const FakeListBox list;
  EXPECT_TRUE(SelectedEntries(list).empty());
}

}  // namespace
}  // namespace kobiki
