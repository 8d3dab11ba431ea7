#include "text/path_pieces.h"

namespace kobiki {
namespace {
constexpr char kSeparator = '/';
}

std::string DirectoryOf(std::optional<std::string_view> path) {
  if (!path) return {};
  const std::size_t last = path->rfind(kSeparator);
  std::string folder = last == std::string_view::npos ? std::string(*path) + kSeparator
                                                      : std::string(path->substr(0, last));
  if (folder.find(kSeparator) == std::string::npos) folder += kSeparator;
  return folder;
}

std::string StripTrailingBackslash(std::string_view text) {
  if (!text.empty() && text.back() == kSeparator) text.remove_suffix(1);
  return std::string(text);
}

std::string DirectoryPrefix(std::string_view path) {
  const std::size_t last = path.rfind(kSeparator);
  if (last == std::string_view::npos || last == 0) return {};
  return std::string(path.substr(0, last + 1));
}

}  // namespace kobiki
