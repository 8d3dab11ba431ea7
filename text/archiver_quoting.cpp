/*
 * Quotes a word only when NeedsQuotes finds it empty, starting with '-', or holding a blank, tab
 * or quote, doubling each inner quote, so a"b becomes "a""b".
 */
#include "text/archiver_quoting.h"

namespace kobiki {
namespace {

bool NeedsQuotes(std::string_view word) {
  return word.empty() || word.front() == '-' ||
         word.find_first_of(" \t\"") != std::string_view::npos;
}

}  // namespace

std::string QuoteArchiverWord(std::string_view word) {
  if (!NeedsQuotes(word)) return std::string(word);
  std::string quoted = "\"";
  for (char c : word) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string QuoteArchiverFolder(std::string_view folderText) {
  return QuoteArchiverWord(std::string(folderText) + "/");
}

}  // namespace kobiki
