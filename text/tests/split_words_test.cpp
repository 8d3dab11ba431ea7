/*
 * Checks SplitWords on single and doubled blanks, blanks at either end, empty text and quoted or
 * non-ASCII text, then the 20-word cap, and that slots are written only up to the count.
 */
#include "text/split_words.h"

#include <gtest/gtest.h>

#include <vector>

namespace kobiki {
namespace {

struct SplitCase {
  std::string text;
  std::vector<std::string> words;
};

TEST(SplitWordsTest, SplitsAtEverySingleBlank) {
  const SplitCase cases[] = {
      {"/docs/a.txt", {"/docs/a.txt"}},
      {"/a.txt /b.txt", {"/a.txt", "/b.txt"}},
      {"A  B", {"A", "", "B"}},
      {" A", {"", "A"}},
      {"A ", {"A", ""}},
      {" ", {"", ""}},
      {"", {""}},
      {"/My Documents/a.txt", {"/My", "Documents/a.txt"}},
      {"\"a b\"", {"\"a", "b\""}},  // quotes are ordinary characters
      {"a\tb　c", {"a\tb　c"}},     // so are tabs and the full-width blank
      {"日本語 ファイル.lzh", {"日本語", "ファイル.lzh"}},
  };
  for (const SplitCase& c : cases) {
    std::array<std::string, kMaxWords + 1> words;
    const int16_t count = SplitWords(c.text, words);
    ASSERT_EQ(count, static_cast<int16_t>(c.words.size())) << c.text;
    // Word i of the case sits in slot i + 1, since slot 0 stays unused.
    for (int i = 0; i < count; ++i) EXPECT_EQ(words[i + 1], c.words[i]) << c.text;
    EXPECT_EQ(words[0], "") << "slot 0 is never written";
  }
}

// Gives "w1 w2 ... wn", n words joined by single blanks.
std::string NumberedWords(int n) {
  std::string text;
  for (int i = 1; i <= n; ++i) text += (i > 1 ? " w" : "w") + std::to_string(i);
  return text;
}

TEST(SplitWordsTest, TwentyWordsFillEverySlot) {
  std::array<std::string, kMaxWords + 1> words;
  EXPECT_EQ(SplitWords(NumberedWords(20), words), 20);
  EXPECT_EQ(words[1], "w1");
  EXPECT_EQ(words[20], "w20");
}

TEST(SplitWordsTest, WordsBeyondTwentyAreNeitherStoredNorCounted) {
  std::array<std::string, kMaxWords + 1> words;
  // With 25 words, slot 20 holds only "w20", not the remaining text.
  EXPECT_EQ(SplitWords(NumberedWords(25), words), 20);
  EXPECT_EQ(words[20], "w20");
}

TEST(SplitWordsTest, LeavesSlotsAboveTheCountAlone) {
  std::array<std::string, kMaxWords + 1> words;
  // The array is not cleared, so a slot set before the call survives when the count stays below
  // it.
  words[3] = "kept";
  EXPECT_EQ(SplitWords("a b", words), 2);
  EXPECT_EQ(words[3], "kept");
}

}  // namespace
}  // namespace kobiki
