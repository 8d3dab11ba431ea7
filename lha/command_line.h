// The engine's command grammar.
//
// Words are separated by runs of blanks; a word wrapped whole in double
// quotes may hold blanks, and `""` inside it stands for one `"`. Quotes are
// removed before any other test, so a quoted word that starts with '-' is
// still a switch where switches are allowed. Order: command, switches,
// archive, then an optional base folder (a word ending in '/' that is
// followed by at least one name), then names.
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
  std::string baseFolder;             // empty: the current folder
  std::vector<std::string> names;
};

// Splits the words into their roles. On failure returns nullopt and sets
// `problem` to a plain sentence.
std::optional<Command> ParseCommand(std::string_view commandLine, std::string& problem);

}  // namespace lha
