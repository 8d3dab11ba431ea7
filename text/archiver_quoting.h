// Words of an archiver command line.
//
// The engine splits its command line at runs of blanks and takes a word
// wrapped whole in double quotes as one word, `""` inside standing for one
// `"`; a word starting with `-` is a switch. Paths from the user can hold
// any of these, so every path and name goes into a command line through
// these helpers. Words that need none of it stay exactly as they are.
#pragma once

#include <string>
#include <string_view>

namespace kobiki {

// `word` as it must stand in the command line: wrapped in double quotes
// (with `""` for each `"`) when it is empty, holds a blank or a `"`, or
// starts with `-`; otherwise unchanged.
std::string QuoteArchiverWord(std::string_view word);

// The base-folder piece for `folderText` (a folder without its closing
// separator, as StripTrailingBackslash(DirectoryOf(...)) gives it): the
// folder followed by "/", the quotes, when needed, enclosing both, so the
// engine still sees a word that ends in "/".
std::string QuoteArchiverFolder(std::string_view folderText);

}  // namespace kobiki
