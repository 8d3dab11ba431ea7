/*
 * Inspects test folders. Exists uses lstat, so a dangling symlink still counts. FilesBelow walks a
 * tree and returns sorted relative paths of regular files and symlinks.
 */
#include "lha/tests/temp_folder.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

namespace lha::testing {

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

std::vector<std::string> FilesBelow(const std::string& folder) {
  std::vector<std::string> files;
  // Errors go to `ignored`, so a missing or unreadable folder gives a short or empty list instead
  // of throwing.
  std::error_code ignored;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    if (it->is_symlink(ignored) || it->is_regular_file(ignored)) {
      files.push_back(std::filesystem::relative(it->path(), folder).string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace lha::testing
