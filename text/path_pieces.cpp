/*
 * Cuts '/'-separated paths into folder, prefix and last-name pieces by plain text search; only
 * AbsolutePath touches the file system, to read the current folder.
 */
#include "text/path_pieces.h"

#include <filesystem>
#include <system_error>

namespace kobiki {
namespace {
constexpr char kSeparator = '/';
}

std::string DirectoryOf(std::optional<std::string_view> path) {
  if (!path) return {};
  const std::size_t last = path->rfind(kSeparator);
  std::string folder = last == std::string_view::npos ? std::string(*path) + kSeparator
                                                      : std::string(path->substr(0, last));
  // Covers a folder left with no separator: "docs/a.txt" gives "docs", then "docs/"; "/a.txt"
  // gives "", then "/".
  if (folder.find(kSeparator) == std::string::npos) folder += kSeparator;
  return folder;
}

std::string StripTrailingBackslash(std::string_view text) {
  if (!text.empty() && text.back() == kSeparator) text.remove_suffix(1);
  return std::string(text);
}

std::string DirectoryPrefix(std::string_view path) {
  const std::size_t last = path.rfind(kSeparator);
  // A separator only at position 0 counts as none, so files in the root give empty text.
  if (last == std::string_view::npos || last == 0) return {};
  return std::string(path.substr(0, last + 1));
}

std::string AbsolutePath(std::string_view path) {
  if (path.empty() || path.front() == kSeparator) return std::string(path);
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  // When the current folder can't be read, the path comes back unchanged and still relative.
  if (error) return std::string(path);
  return (here / std::filesystem::path(path)).string();
}

std::string PlainName(std::string_view text) {
  const std::size_t last = text.rfind(kSeparator);
  if (last != std::string_view::npos) text.remove_prefix(last + 1);
  while (!text.empty() && text.front() == ':') text.remove_prefix(1);
  return std::string(text);
}

}  // namespace kobiki
