/*
 * Splits an engine command line into words, then into roles, and builds such lines back.
 * SplitCommandWords skips runs of blanks and hands each word that opens with a quote to
 * ReadQuotedWord. ParseCommand takes the words in order as name, switches, archive, optional base
 * folder and names. The quoting functions share Quoted, whose output ReadQuotedWord reads back as
 * the same word.
 */
#include "lha/command_line.h"

namespace lha {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Reads a quoted word starting at the opening quote; `pos` ends past the
// closing quote.
std::optional<std::string> ReadQuotedWord(std::string_view line, std::size_t& pos) {
  // Example: for the text "a""b" c read from pos 0, the word is a"b and pos ends at 6, on the
  // blank.
  std::string word;
  ++pos;
  while (pos < line.size()) {
    if (line[pos] != '"') {
      word += line[pos++];
    } else if (pos + 1 < line.size() && line[pos + 1] == '"') {
      word += '"';
      pos += 2;
    } else {
      ++pos;
      if (pos < line.size() && !IsBlank(line[pos])) return std::nullopt;  // "ab"cd
      return word;
    }
  }
  return std::nullopt;  // no closing quote
}

}  // namespace

std::optional<std::vector<std::string>> SplitCommandWords(std::string_view line) {
  std::vector<std::string> words;
  std::size_t pos = 0;
  while (true) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    if (pos == line.size()) return words;
    // Only a quote that opens a word starts quoting; in ab"c the quote is kept as an ordinary
    // character.
    if (line[pos] == '"') {
      std::optional<std::string> word = ReadQuotedWord(line, pos);
      if (!word) return std::nullopt;
      words.push_back(std::move(*word));
      continue;
    }
    const std::size_t start = pos;
    while (pos < line.size() && !IsBlank(line[pos])) ++pos;
    words.emplace_back(line.substr(start, pos - start));
  }
}

std::optional<Command> ParseCommand(std::string_view commandLine, std::string& problem) {
  const std::optional<std::vector<std::string>> words = SplitCommandWords(commandLine);
  if (!words) {
    problem = "The command line has an unbalanced double quote.";
    return std::nullopt;
  }
  if (words->empty()) {
    problem = "The command line is empty.";
    return std::nullopt;
  }
  Command command;
  command.name = words->front();
  std::size_t i = 1;
  // A quoted word starting with '-' counts as a switch too, since its quotes are already gone, but
  // an empty word ends the switches.
  while (i < words->size() && !(*words)[i].empty() && (*words)[i][0] == '-') {
    command.switches.push_back((*words)[i++]);
  }
  if (i == words->size()) {
    problem = "No archive was given.";
    return std::nullopt;
  }
  command.archive = (*words)[i++];
  // A word ending in '/' right after the archive is the base folder, with
  // or without names after it: `x arc.lzh out/` extracts everything there.
  const bool hasBase = i < words->size() && !(*words)[i].empty() && (*words)[i].back() == '/';
  if (hasBase) command.baseFolder = (*words)[i++];
  command.names.assign(words->begin() + static_cast<std::ptrdiff_t>(i), words->end());
  return command;
}

namespace {

bool NeedsQuotesInside(std::string_view word) {
  return word.empty() || word.find_first_of(" \t\"") != std::string_view::npos;
}

std::string Quoted(std::string_view word) {
  std::string quoted = "\"";
  for (char c : word) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace

std::string QuoteWord(std::string_view word) {
  if (NeedsQuotesInside(word) || word.front() == '-') return Quoted(word);
  return std::string(word);
}

// QuoteFolder("my dir") gives "my dir/" with the quotes around both parts, which splits back to my
// dir/, still ending in '/'.
std::string QuoteFolder(std::string_view folder) { return QuoteWord(std::string(folder) + "/"); }

std::string JoinWords(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line += ' ';
    // Only NeedsQuotesInside is tested here, so -c stays as written where QuoteWord would quote
    // it.
    line += NeedsQuotesInside(word) ? Quoted(word) : word;
  }
  return line;
}

}  // namespace lha
