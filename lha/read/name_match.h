// Which entries the names of `x`, `t` and `d` select.
//
// A name equal to the listed path of some entries selects exactly those.
// Otherwise `*` and `?` are wildcards; a name holding '/' is matched
// against whole listed paths, one without '/' against the last component
// of the listed path in any folder. No names, or `*.*`, select everything.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lha {

// `*` matches any run of characters ('/' included), `?` one character.
bool WildcardMatch(std::string_view pattern, std::string_view text);

struct Selection {
  std::vector<bool> selected;          // one per listed path
  std::vector<std::string> unmatched;  // names that selected nothing
};

Selection SelectEntries(const std::vector<std::string>& listedPaths,
                        const std::vector<std::string>& names);

}  // namespace lha
