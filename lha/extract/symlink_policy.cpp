#include "lha/extract/symlink_policy.h"

namespace lha {

bool SymlinkTargetStaysInside(std::string_view target) {
  if (target.empty() || target.front() == '/') return false;
  // The file system reads a target only up to a NUL, so "..\0x" would
  // pass the check below and still create a link to "..".
  if (target.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= target.size()) {
    std::size_t slash = target.find('/', start);
    if (slash == std::string_view::npos) slash = target.size();
    if (target.substr(start, slash - start) == "..") return false;
    start = slash + 1;
  }
  return true;
}

}  // namespace lha
