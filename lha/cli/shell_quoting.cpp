/*
 * Joins shell arguments into one engine command line, with single blanks between words; only a
 * word that is empty or holds a blank, tab or quote is quoted, and each quote inside it is
 * doubled.
 */
#include "lha/cli/shell_quoting.h"

namespace lha {

std::string QuoteForEngine(std::string_view word) {
  const bool needsQuotes = word.empty() || word.find_first_of(" \t\"") != std::string_view::npos;
  if (!needsQuotes) return std::string(word);
  std::string quoted = "\"";
  for (char c : word) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string EngineCommandLine(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) {
    if (!line.empty()) line += ' ';
    line += QuoteForEngine(argument);
  }
  return line;
}

}  // namespace lha
