/*
 * Accepts a link target only when it is relative and no part of it is "..".
 */
#include "lha/symlink_policy.h"

namespace lha {

bool SymlinkTargetStaysInside(std::string_view target) {
  if (target.empty() || target.front() == '/') return false;
  std::size_t start = 0;
  // Checks every '/'-separated part, empty ones included; only a part exactly equal to ".." fails,
  // so "..a" passes.
  while (start <= target.size()) {
    std::size_t slash = target.find('/', start);
    if (slash == std::string_view::npos) slash = target.size();
    if (target.substr(start, slash - start) == "..") return false;
    start = slash + 1;
  }
  return true;
}

}  // namespace lha
