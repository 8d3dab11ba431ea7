/*
 * Tests how a command line becomes a Command and how names select entries. It covers splitting the
 * line into words by the quoting rule, the role each word takes, and the one-sentence failure
 * every bad line gets. It also checks that the cursor mode is only stored and read back, and how
 * SelectEntries and WildcardMatch pick listed paths.
 */
#include "lha/command_line.h"

#include <gtest/gtest.h>

#include "lha/read/name_match.h"
#include "lha/unlha.h"

namespace lha {
namespace {

using Words = std::vector<std::string>;

// A quoted word runs to its closing quote, with a doubled quote standing for one; outside quotes,
// spaces and tabs separate words. An unclosed quote, or text right after a closing quote, rejects
// the whole line.
TEST(CommandLineTest, SplitsWordsWithTheQuotingRule) {
  struct Case {
    const char* line;
    Words words;
  };
  const Case cases[] = {
      {"l arc.lzh", {"l", "arc.lzh"}},
      {"  x   -c\tarc.lzh  ", {"x", "-c", "arc.lzh"}},
      {"x \"my arc.lzh\" out/", {"x", "my arc.lzh", "out/"}},
      {"x \"say \"\"hi\"\".txt\"", {"x", "say \"hi\".txt"}},
      {"x \"\" b", {"x", "", "b"}},
      {"x a\"b", {"x", "a\"b"}},  // a quote inside an unquoted word is a character
      {"", {}},
  };
  for (const Case& c : cases) {
    const auto words = SplitCommandWords(c.line);
    ASSERT_TRUE(words) << c.line;
    EXPECT_EQ(*words, c.words) << c.line;
  }
  for (const char* bad : {"x \"open", "x \"ab\"cd"}) EXPECT_FALSE(SplitCommandWords(bad)) << bad;
}

TEST(CommandLineTest, GivesEachWordItsRole) {
  struct Case {
    const char* line;
    Words switches;
    const char* archive;
    const char* base;
    Words names;
  };
  // Words beginning with '-' before the archive are switches; after it they are names. A word
  // ending in '/' counts as the base folder only when it comes right after the archive, so "b/" in
  // the second case is a name.
  const Case cases[] = {
      {"x -c arc.lzh out/ *.*", {"-c"}, "arc.lzh", "out/", {"*.*"}},
      {"x arc.lzh a.txt b/", {}, "arc.lzh", "", {"a.txt", "b/"}},
      {"x arc.lzh out/", {}, "arc.lzh", "out/", {}},  // a folder alone: everything goes there
      {"a arc.lzh src/", {}, "arc.lzh", "src/", {}},
      {"x arc.lzh -c", {}, "arc.lzh", "", {"-c"}},      // switches only before the archive
      {"x \"-c\" arc.lzh", {"-c"}, "arc.lzh", "", {}},  // unquoting comes first
      {"t \"a b.lzh\" \"o u/\" x", {}, "a b.lzh", "o u/", {"x"}},
  };
  for (const Case& c : cases) {
    std::string problem;
    const std::optional<Command> command = ParseCommand(c.line, problem);
    ASSERT_TRUE(command) << c.line << ": " << problem;
    EXPECT_EQ(command->switches, c.switches) << c.line;
    EXPECT_EQ(command->archive, c.archive) << c.line;
    EXPECT_EQ(command->baseFolder, c.base) << c.line;
    EXPECT_EQ(command->names, c.names) << c.line;
  }
}

TEST(CommandLineTest, BadCommandLinesFailWithASentence) {
  struct Case {
    const char* line;
    std::int32_t result;
  };
  // The l command takes no switches, names or base folder, and t takes no switches. A missing
  // archive gives kUnlhaNoArchive only once the line itself is valid.
  const Case cases[] = {
      {"", kUnlhaBadCommand},
      {"q arc.lzh", kUnlhaBadCommand},
      {"x", kUnlhaBadCommand},
      {"x -c", kUnlhaBadCommand},
      {"x -z arc.lzh", kUnlhaBadCommand},
      {"l -c arc.lzh", kUnlhaBadCommand},
      {"l \"arc.lzh", kUnlhaBadCommand},
      {"l /nonexistent/kobiki/arc.lzh", kUnlhaNoArchive},
      {"l arc.lzh name", kUnlhaBadCommand},
      {"l arc.lzh out/", kUnlhaBadCommand},
      {"t -c arc.lzh", kUnlhaBadCommand},
      {"t /nonexistent/kobiki/arc.lzh", kUnlhaNoArchive},
      {"x /nonexistent/kobiki/arc.lzh out/", kUnlhaNoArchive},
  };
  for (const Case& c : cases) {
    // The buffer starts as "untouched" with no newline, so a call that wrote nothing fails the
    // newline check.
    char output[512] = "untouched";
    EXPECT_EQ(Unlha(0, c.line, output, sizeof output), c.result) << c.line;
    const std::string text = output;
    EXPECT_FALSE(text.empty()) << c.line;
    EXPECT_EQ(text.back(), '\n') << c.line;
    EXPECT_NE(text.find('.'), std::string::npos) << c.line << ": " << text;
  }
}

TEST(CommandLineTest, CursorModeIsStoredOnly) {
  EXPECT_EQ(UnlhaSetCursorMode(1), kUnlhaOk);
  EXPECT_EQ(UnlhaCursorMode(), 1);
  EXPECT_EQ(UnlhaSetCursorMode(0), kUnlhaOk);
  EXPECT_EQ(UnlhaCursorMode(), 0);
}

TEST(NameMatchTest, SelectsByTheMatchingRules) {
  const Words paths = {"a.txt", "dir/a.txt", "dir/b.doc", "dir/sub/c.txt", "[x]*.txt", "dir"};
  struct Case {
    Words names;
    std::vector<bool> selected;
    Words unmatched;
  };
  // No names, or "*.*", selects everything, even "dir", which has no dot. An exact listed path
  // takes precedence over wildcard and last-part matching, so "a.txt" leaves "dir/a.txt" out and
  // "[x]*.txt" selects only itself. Names matching nothing are listed in order.
  const Case cases[] = {
      {{}, {1, 1, 1, 1, 1, 1}, {}},
      {{"*.*"}, {1, 1, 1, 1, 1, 1}, {}},
      {{"a.txt"}, {1, 0, 0, 0, 0, 0}, {}},  // exact listed path wins
      {{"dir/a.txt"}, {0, 1, 0, 0, 0, 0}, {}},
      {{"c.txt"}, {0, 0, 0, 1, 0, 0}, {}},  // last component in any folder
      {{"*.txt"}, {1, 1, 0, 1, 1, 0}, {}},
      {{"dir/*.doc"}, {0, 0, 1, 0, 0, 0}, {}},
      {{"?.doc"}, {0, 0, 1, 0, 0, 0}, {}},
      {{"[x]*.txt"}, {0, 0, 0, 0, 1, 0}, {}},  // exact match before wildcards
      {{"dir"}, {0, 0, 0, 0, 0, 1}, {}},
      {{"nothing", "b.doc"}, {0, 0, 1, 0, 0, 0}, {"nothing"}},
  };
  for (const Case& c : cases) {
    const Selection selection = SelectEntries(paths, c.names);
    EXPECT_EQ(selection.selected, c.selected) << (c.names.empty() ? "(none)" : c.names[0]);
    EXPECT_EQ(selection.unmatched, c.unmatched);
  }
  // An empty archive with "*.*" reports no unmatched name.
  EXPECT_TRUE(SelectEntries({}, {"*.*"}).unmatched.empty());
}

// The three-byte character 日 counts as one character against '?'. A pattern must match to the end
// of the text, so "a*b" fails on "aXbc".
TEST(NameMatchTest, WildcardsCountCharactersNotBytes) {
  EXPECT_TRUE(WildcardMatch("?.txt", "\xE6\x97\xA5.txt"));
  EXPECT_TRUE(WildcardMatch("*\xE6\x97\xA5*",
                            "a\xE6\x97\xA5"
                            "b"));
  EXPECT_FALSE(WildcardMatch("??.txt", "\xE6\x97\xA5.txt"));
  EXPECT_TRUE(WildcardMatch("a*b*c", "aXbYbZc"));
  EXPECT_FALSE(WildcardMatch("a*b", "aXbc"));
}

}  // namespace
}  // namespace lha
