/*
 * Tests ListingRows and ParseListing on listings laid out by the shared test helpers: a title, a
 * separator, the entry lines, a second separator and a totals line. Listing builds a whole text
 * from Entry values, and Texts reduces the rows to their displayed text so that a full walk can be
 * compared in one check. The tests cover one row per entry with its path, a flagged totals row,
 * name fields cut at wide characters, sizes regrouped with commas, and how odd or truncated texts
 * are walked. The last test checks that ParseListing appends to the window's list.
 */
#include "archiver/parse_listing.h"

#include <gtest/gtest.h>

#include "archiver/testing/fake_window.h"
#include "archiver/tests/listing_text.h"
#include "lha/format/display_width.h"

namespace kobiki {
namespace {

using testing::Entry;
using testing::EntryLine;
using testing::kSeparator;
using testing::kTitle;
using testing::TotalsLine;

// The totals line counts the given entries, so Listing({}) still ends with a "0 files" totals
// line, and that line is the only row the empty-archive test gets.
std::string Listing(const std::vector<Entry>& entries) {
  std::string text = kTitle;
  text += kSeparator;
  for (const Entry& e : entries) text += EntryLine(e);
  text += kSeparator;
  text += TotalsLine(static_cast<int>(entries.size()));
  return text;
}

std::vector<std::string> Texts(const std::vector<ListRow>& rows) {
  std::vector<std::string> texts;
  for (const ListRow& r : rows) texts.push_back(r.text);
  return texts;
}

// The row puts the name first and regroups the sizes: "1234" becomes "1,234" right-aligned in ten
// columns, while the ratio, date and time are copied. The whole row stays 59 columns wide.
TEST(ParseListingTest, MovesTheNameRewritesTheSizesAndKeepsTheOtherColumns) {
  const std::vector<ListRow> rows = ListingRows(Listing({{"README.TXT"}}));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].text, "README.TXT        1,234        567  45.9% 97-03-01 12:34:56");
  EXPECT_EQ(lha::DisplayColumns(rows[0].text), 59);
  EXPECT_EQ(rows[1].text, "1 files           1,234        567  45.9% 97-03-01 12:34:56");
}

TEST(ParseListingTest, OneRowPerEntryLineInOrderThenTheFlaggedTotals) {
  const std::vector<ListRow> rows =
      ListingRows(Listing({{"doc/a.txt"}, {"b.txt"}, {"src/deep/c.cpp"}}));
  ASSERT_EQ(rows.size(), 4u);
  // Each path keeps its folders, but the row text starts with the last component only, as row 2's
  // "c.cpp" shows. The totals row has no path.
  const std::optional<std::string> paths[] = {"doc/a.txt", "b.txt", "src/deep/c.cpp", std::nullopt};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].entryPath, paths[i]) << i;
    EXPECT_EQ(rows[i].isTotals, i == 3) << i;
  }
  EXPECT_EQ(rows[2].text.substr(0, 12), "c.cpp       ");
}

TEST(ParseListingTest, EmptyArchiveGivesOnlyTheTotalsRow) {
  const std::vector<ListRow> rows = ListingRows(Listing({}));
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_TRUE(rows[0].isTotals);
}

// The engine's twelve-column name field holds six wide characters, "日本語の説明", because each one is
// two columns. Sizes are regrouped ("2048" becomes "2,048"), and entryPath still holds the whole
// path.
TEST(ParseListingTest, WideCharactersCountTwoColumns) {
  // "日本語の説明書.txt" is 18 columns; the engine cuts its name field at 12.
  const std::vector<ListRow> rows =
      ListingRows(Listing({{"資料/日本語の説明書.txt", "2048", "1024", "50.0%"}}));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].text, "日本語の説明      2,048      1,024  50.0% 97-03-01 12:34:56");
  EXPECT_EQ(rows[0].entryPath, "資料/日本語の説明書.txt");
}

TEST(ParseListingTest, AWideCharacterCutByAFieldEdgeBecomesBlanks) {
  // "abcdefghijk" + "漢": the wide character would take columns 14 and 15.
  std::string line = EntryLine({"x"});
  line.replace(2, 12, "abcdefghijk漢");  // 11 + 2 columns: one past the name field
  line.erase(2 + 11 + 3, 1);             // keep later fields in their columns
  // A leading separator line makes the walk start at once, with no title line.
  const std::string text = std::string(kSeparator) + line + kSeparator + TotalsLine(1);
  const std::vector<ListRow> rows = ListingRows(text);
  ASSERT_EQ(rows.size(), 2u);
  // The eleven narrow characters survive. The wide character that straddles the field edge turns
  // into blanks, and the original size still starts at row column 13.
  EXPECT_EQ(rows[0].text.substr(0, 13), "abcdefghijk  ");
  EXPECT_EQ(rows[0].text.substr(13, 10), "     1,234");
}

TEST(ParseListingTest, DigitAtColumn36BelongsToThePackedSizeAndTheRatio) {
  // A ten-digit packed size takes column 36 too.
  const std::vector<ListRow> rows =
      ListingRows(Listing({{"big.bin", "4294967295", "4294967290", "99.9%"}}));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].text.substr(13, 10), "4294967295");
  EXPECT_EQ(rows[0].text.substr(24, 10), "4294967290");
  // The digit in column 36 is read twice: once as the last digit of the packed size and once in
  // front of the ratio, so the ratio reads "099.9%".
  EXPECT_EQ(rows[0].text.substr(35, 6), "099.9%");
}

TEST(ParseListingTest, WalksOddTextsByTheSameRules) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> rows;
  };
  const std::string entry = EntryLine({"a.txt"});
  const std::string rowA = "a.txt             1,234        567  45.9% 97-03-01 12:34:56";
  const std::string totals = TotalsLine(1);
  const std::string rowT = "1 files           1,234        567  45.9% 97-03-01 12:34:56";
  // A "--" in a title line, or the second line, starts the walk. An entry line starting with "-"
  // ends the entries. A totals line with missing sizes reads them as 0.
  const Case cases[] = {
      {"no separator: walked from the second line",
       "title\n" + entry + "-\n" + totals,
       {rowA, rowT}},
      {"a -- in a title line starts the walk there",
       "a -- b\n" + entry + kSeparator + totals,
       {rowA, rowT}},
      {"an entry line starting with - ends the entries",
       std::string(kSeparator) + entry + "-x\n" + totals + entry,
       {rowA, rowT}},
      {"output ending before the closing separator", std::string(kSeparator) + entry, {rowA}},
      {"output ending after the closing separator",
       std::string(kSeparator) + entry + kSeparator,
       {rowA}},
      {"a totals line cut by the end of the text",
       std::string(kSeparator) + kSeparator + "  x",
       {"x          0          0   "}},
      {"nothing but an error sentence", "Not an LHA archive: x.txt\n", {}},
      {"empty output", "", {}},
      {"a lone line feed", "\n", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Texts(ListingRows(c.text)), c.rows) << c.what;
}

TEST(ParseListingTest, ShortLinesReadOnIntoTheNextLineWhichIsStillWalked) {
  // The empty entry line's row is made of what follows it: the separator
  // line's dashes and beyond. The next line still ends the entries.
  const std::string text = std::string(kSeparator) + "\n" + kSeparator + TotalsLine(0);
  const std::vector<ListRow> rows = ListingRows(text);
  ASSERT_EQ(rows.size(), 2u);
  // The empty entry line is just its line feed, so reading from offset 2 lands on the separator's
  // second character. The row's name field is therefore that separator's characters 1 to 12.
  EXPECT_EQ(rows[0].text.substr(0, 12), std::string(kSeparator).substr(1, 12));
  EXPECT_FALSE(rows[0].entryPath.has_value());
  EXPECT_TRUE(rows[1].isTotals);
}

TEST(ParseListingTest, AppendsToListWithoutRemovingRows) {
  testing::FakeWindow w;
  w.list.rows.push_back({"kept", std::nullopt, false});
  w.vars.OutputBuffer = Listing({{"a.txt"}});
  // The existing "kept" row stays first. The one-entry listing adds its entry row and then the
  // totals row, which makes three.
  ParseListing(w.window);
  ASSERT_EQ(w.list.rows.size(), 3u);
  EXPECT_EQ(w.list.rows[0].text, "kept");
  EXPECT_EQ(w.list.rows[1].entryPath, "a.txt");
}

}  // namespace
}  // namespace kobiki
