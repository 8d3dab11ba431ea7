/*
 * Tests QuoteWord and QuoteFolder. They leave a word bare unless it is empty, holds whitespace,
 * begins with a dash or holds a quote, and double any quote inside.
 */
#include <gtest/gtest.h>

#include "lha/command_line.h"

namespace lha {
namespace {

struct QuoteCase {
  std::string in;
  std::string out;
};

TEST(CommandWordsTest, QuotesOnlyWordsThatNeedIt) {
  const QuoteCase cases[] = {
      {"/arc/tools.lzh", "/arc/tools.lzh"},
      {"*.*", "*.*"},
      {"日本語.lzh", "日本語.lzh"},
      {"a-b", "a-b"},  // a dash inside is harmless
      {"", "\"\""},
      {"/My Archives/old.lzh", "\"/My Archives/old.lzh\""},
      {"a\tb", "\"a\tb\""},
      {"-c", "\"-c\""},  // would read as a switch
      {"say\"hi\"", "\"say\"\"hi\"\"\""},
      {"\"", "\"\"\"\""},
  };
  for (const QuoteCase& c : cases) EXPECT_EQ(QuoteWord(c.in), c.out) << c.in;
}

// The closing '/' is added before quoting, so it falls inside the quotes.
TEST(CommandWordsTest, FolderQuotesEncloseTheClosingSeparator) {
  const QuoteCase cases[] = {
      {"/work", "/work/"},
      {"", "/"},
      {"/my dir", "\"/my dir/\""},
      {"-x", "\"-x/\""},
  };
  for (const QuoteCase& c : cases) EXPECT_EQ(QuoteFolder(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace lha
