/*
 * Picks the archive entries that a list of command-line names selects. SelectEntries starts every
 * flag at true only when no names are given. Each name then sets the flags of its own matches, and
 * a name that sets none is listed as unmatched. ApplyName matches a name in one of three ways,
 * tried in order: exact path, wildcard over the whole path, or wildcard over the last component.
 * WildcardMatch steps through the text one UTF-8 character at a time, for both '?' and
 * backtracking.
 */
#include "lha/read/name_match.h"

#include <algorithm>

#include "lha/format/display_width.h"

namespace lha {
namespace {

std::string_view LastComponent(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Only the exact text "*.*" counts, and "*" alone goes through wildcard matching.
bool SelectsEverything(std::string_view name) { return name == "*.*"; }

// Marks the entries one name selects; false when it selects none.
bool ApplyName(const std::vector<std::string>& paths, const std::string& name,
               std::vector<bool>& selected) {
  bool any = false;
  auto mark = [&](auto&& matches) {
    for (std::size_t i = 0; i < paths.size(); ++i) {
      // Flags are only ever set, never cleared, so entries chosen by earlier names stay selected.
      if (matches(paths[i])) selected[i] = any = true;
    }
  };
  // The exact test comes first, so a listed path that itself contains '*' or '?' is matched
  // literally.
  const bool exact = std::find(paths.begin(), paths.end(), name) != paths.end();
  if (SelectsEverything(name)) {
    selected.assign(paths.size(), true);
    return true;  // also in an empty archive: "everything" is never unmatched
  }
  if (exact) {
    mark([&](const std::string& path) { return path == name; });
  } else if (name.find('/') != std::string::npos) {
    mark([&](const std::string& path) { return WildcardMatch(name, path); });
  } else {
    mark([&](const std::string& path) { return WildcardMatch(name, LastComponent(path)); });
  }
  return any;
}

}  // namespace

bool WildcardMatch(std::string_view pattern, std::string_view text) {
  // Iterative match with one backtrack point for the last '*'.
  std::size_t p = 0, t = 0, starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      // Remembers where the latest '*' and its text position are, so a later mismatch can retry
      // from there.
      starP = p++;
      starT = t;
    } else if (p < pattern.size() && pattern[p] == '?') {
      ++p;
      // '?' consumes one whole UTF-8 character, however many bytes it takes.
      t += DecodeUtf8At(text, t).length;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p, ++t;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      // Lets the last '*' swallow one more character and retries. For "a*c" on "abbc", the c fails
      // on each b until the star has taken "bb".
      t = starT += DecodeUtf8At(text, starT).length;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

Selection SelectEntries(const std::vector<std::string>& listedPaths,
                        const std::vector<std::string>& names) {
  Selection selection;
  selection.selected.assign(listedPaths.size(), names.empty());
  for (const std::string& name : names) {
    if (!ApplyName(listedPaths, name, selection.selected)) selection.unmatched.push_back(name);
  }
  return selection;
}

}  // namespace lha
