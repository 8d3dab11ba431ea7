/*
 * Checks how EntryOfRow names the archive entry of a list row: the listed path when the row keeps
 * one, nothing for the totals row, and otherwise the row's first twelve characters with the blanks
 * trimmed from both ends. It also checks the UTF-8 character cuts and the trimming that this
 * relies on.
 */
#include "commands/entry_of_row.h"

#include <gtest/gtest.h>

#include "commands/tests/test_support.h"

namespace kobiki {
namespace {

using testing::EntryRow;
using testing::TotalsRow;

TEST(EntryOfRow, TheListedPathNotTheCutName) {
  EXPECT_EQ(EntryOfRow(EntryRow("docs/a-very-long-name.txt")), "docs/a-very-long-name.txt");
  EXPECT_EQ(EntryOfRow(EntryRow("README.TXT")), "README.TXT");
}

TEST(EntryOfRow, TheTotalsRowNamesNoEntry) { EXPECT_EQ(EntryOfRow(TotalsRow()), std::nullopt); }

// Example: "  README.TXT         1,234" keeps its first twelve characters "  README.TXT", and
// trimming them leaves "README.TXT".
TEST(EntryOfRow, ARowWithoutListedPathFallsBackToItsFirstTwelveCharacters) {
  struct Case {
    std::string text, entry;
  };
  const Case cases[] = {
      {"  README.TXT         1,234", "README.TXT"},  // trimmed both sides
      {"MY FILE.TXT  rest", "MY FILE.TXT"},          // inner blanks stay
      {"ABCDEFGHIJKLMNOP", "ABCDEFGHIJKL"},          // cut at 12
      {"short", "short"},                            // all of a shorter row
      {"            1,234", ""},                     // blanks only
      {"", ""},
      {"日本語のファイル名です長い名前", "日本語のファイル名です長"},  // characters, not bytes
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EntryOfRow(ListRow{c.text, std::nullopt, false}), c.entry) << c.text;
  }
}

TEST(EntryOfRow, CharacterCutsCountUtf8Characters) {
  EXPECT_EQ(LastCharacters("12:34:56", 6), ":34:56");
  EXPECT_EQ(LastCharacters("abc", 6), "abc");
  EXPECT_EQ(LastCharacters("", 6), "");
  // Each of these characters takes three bytes in UTF-8, so the last 3 characters are 9 bytes, not
  // 3.
  EXPECT_EQ(LastCharacters("x日本語です", 3), "語です");
  EXPECT_EQ(FirstCharacters("日本語", 2), "日本");
  EXPECT_EQ(TrimBlanks("  a b  "), "a b");
  EXPECT_EQ(TrimBlanks("   "), "");
}

}  // namespace
}  // namespace kobiki
