/*
 * Fills slots from 1 upward, since count is raised before each store, and stops after kMaxWords
 * words, dropping the rest of the text.
 */
#include "text/split_words.h"

namespace kobiki {

int16_t SplitWords(std::string_view text, std::array<std::string, kMaxWords + 1>& words) {
  int16_t count = 0;
  std::size_t start = 0;
  while (count < kMaxWords) {
    const std::size_t blank = text.find(' ', start);
    ++count;
    if (blank == std::string_view::npos) {
      words[count] = std::string(text.substr(start));
      break;
    }
    words[count] = std::string(text.substr(start, blank - start));
    start = blank + 1;
  }
  return count;
}

}  // namespace kobiki
