// The engine's command grammar.
//
// Words are separated by runs of blanks; a word wrapped whole in double
// quotes may hold blanks, and `""` inside it stands for one `"`. Quotes are
// removed before any other test, so a quoted word that starts with '-' is
// still a switch where switches are allowed. Order: command, switches,
// archive, then an optional base folder (a word ending in '/', names may
// follow or not), then names.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lha {

// The words of a command line, unquoted. Returns nullopt when a quote is
// left open or a quoted word runs straight into more text.
std::optional<std::vector<std::string>> SplitCommandWords(std::string_view commandLine);

struct Command {
  std::string name;                   // "l", "x", "t", ...
  std::vector<std::string> switches;  // each as written, e.g. "-c"
  std::string archive;
  std::string baseFolder;  // empty: the current folder
  std::vector<std::string> names;
};

// Splits the words into their roles. On failure returns nullopt and sets
// `problem` to a plain sentence.
std::optional<Command> ParseCommand(std::string_view commandLine, std::string& problem);

// The way back, for everyone who builds a command line (the window's
// commands, the shell tool, tests): paths from users can hold blanks and
// quotes, so every path and name goes in through these.

// `word` wrapped in double quotes (with `""` for each `"`) when it is
// empty, holds a blank or a `"`, or starts with `-`; otherwise unchanged.
std::string QuoteWord(std::string_view word);

// The base-folder word for `folder` (without its closing separator): the
// folder followed by "/", the quotes, when needed, enclosing both, so the
// grammar still sees a word that ends in "/".
std::string QuoteFolder(std::string_view folder);

// Words already in their roles (a shell's arguments) joined by single
// blanks. Each is quoted as QuoteWord does, except that a switch needing no
// other quotes is left as written, so the line reads as it was typed.
std::string JoinWords(const std::vector<std::string>& words);

}  // namespace lha
