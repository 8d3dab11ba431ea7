/*
 * Feeds arbitrary bytes as listing text to ListingRows, requiring that no totals row names an
 * entry, then runs ParseListing on a fake window holding the same text and requires it to add
 * exactly as many rows.
 */
#include <string>

#include "archiver/parse_listing.h"
#include "archiver/testing/fake_window.h"
#include "fuzz/entries/fuzz_entries.h"

namespace kobiki::fuzz {

int FuzzListing(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<ListRow> rows = ListingRows(text);
  for (const ListRow& row : rows) {
    Require(!row.entryPath || !row.isTotals, "the totals row names no entry");
  }
  kobiki::testing::FakeWindow window;
  window.vars.OutputBuffer = text;
  ParseListing(window.window);
  Require(window.list.rows.size() == rows.size(), "ParseListing adds the rows ListingRows gives");
  return 0;
}

}  // namespace kobiki::fuzz
