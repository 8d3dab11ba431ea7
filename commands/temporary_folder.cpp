/*
 * Finds and creates the folder that viewed entries are extracted into. TemporaryFolderOf gives an
 * absolute path, and EnsureTemporaryFolder creates it one parent at a time.
 */
#include "commands/temporary_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "text/path_pieces.h"

namespace kobiki {
namespace {

constexpr mode_t kPrivateFolder = 0700;

bool IsFolder(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool MakeFolder(const std::string& path, std::string* error) {
  // EEXIST counts as success so that existing parents are passed over; the final IsFolder check
  // catches something that is not a folder.
  if (::mkdir(path.c_str(), kPrivateFolder) == 0 || errno == EEXIST) return true;
  *error = "cannot create the folder " + path + ": " + std::strerror(errno);
  return false;
}

}  // namespace

std::string TemporaryFolderOf(const std::string& readmePath) {
  const std::string folder = DirectoryOf(readmePath);
  // If the current folder cannot be read, the error is ignored and the relative folder is returned
  // as it is.
  if (folder.starts_with('/')) return folder;
  std::error_code ignored;
  return (std::filesystem::current_path(ignored) / folder).string();
}

bool EnsureTemporaryFolder(const std::string& folder, std::string* error) {
  if (IsFolder(folder)) return true;
  // Create from the top down; folders that exist already are passed over.
  for (std::size_t slash = folder.find('/', 1); slash != std::string::npos;
       slash = folder.find('/', slash + 1)) {
    if (!MakeFolder(folder.substr(0, slash), error)) return false;
  }
  if (!MakeFolder(folder, error)) return false;
  if (IsFolder(folder)) return true;
  *error = "the temporary folder " + folder + " is not a folder";
  return false;
}

}  // namespace kobiki
