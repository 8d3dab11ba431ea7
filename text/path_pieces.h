// Taking paths apart at the folder separator `/`.
//
// The commands build an archiver's folder argument as
// StripTrailingBackslash(DirectoryOf(path)) followed by "/", so a file in
// the root ("/a.txt") gives the folder "/" and any other file its folder
// with one closing separator. The names are kept from the program's first
// platform, where the separator was a backslash.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kobiki {

// The folder part of `path` without its closing separator; a result that
// would hold no separator gets one appended. No value gives empty text.
//   "/docs/a.txt" -> "/docs"   "/a.txt" -> "/"   "a.txt" -> "a.txt/"   "" -> "/"
std::string DirectoryOf(std::optional<std::string_view> path);

// `text` less one closing separator, if it has one.
std::string StripTrailingBackslash(std::string_view text);

// `path` up to and including its last separator, a separator in the first
// position not counting; empty text when there is none.
//   "/docs/a.txt" -> "/docs/"   "/a.txt" -> ""   "a.txt" -> ""
std::string DirectoryPrefix(std::string_view path);

// `path` against the current folder when it does not start with the
// separator; an absolute path, and empty text, stay as they are. Only text
// is joined: nothing is resolved, so a name such as ":x" or "a:b" stays a
// plain name in the current folder.
//   "a.txt" -> "<current folder>/a.txt"   "/a.txt" -> "/a.txt"   "" -> ""
std::string AbsolutePath(std::string_view path);

// The plain name a file dialog may propose for `text`: its last component,
// without the ':' a name may start with (a file dialog reads ":..." as a
// resource path of its own, not as a file).
//   "12:34:56" -> "12:34:56"   ":40:41" -> "40:41"   "/a/b.txt" -> "b.txt"   "::" -> ""
std::string PlainName(std::string_view text);

}  // namespace kobiki
