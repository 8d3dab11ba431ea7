/*
 * Builds the ordered list of application folders from the XDG variables, widens a desktop file ID
 * into its dash-to-subfolder forms, and returns the first regular file found in that order.
 */
#include "app/programs/desktop_file.h"

#include <sys/stat.h>

#include <cstdlib>
#include <sstream>
#include <vector>

namespace kobiki {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::vector<std::string> ApplicationFolders() {
  std::vector<std::string> folders;
  std::string home = Environment("XDG_DATA_HOME");
  // With neither XDG_DATA_HOME nor HOME set, no user folder is searched at all.
  if (home.empty() && !Environment("HOME").empty()) home = Environment("HOME") + "/.local/share";
  if (!home.empty()) folders.push_back(home + "/applications");

  std::string system = Environment("XDG_DATA_DIRS");
  if (system.empty()) system = "/usr/local/share:/usr/share";
  std::istringstream list(system);
  std::string folder;
  while (std::getline(list, folder, ':')) {
    // Empty items, as in "a::b" or a trailing colon, are skipped and not read as the current
    // folder.
    if (!folder.empty()) folders.push_back(folder + "/applications");
  }
  return folders;
}

// "a-b-c.desktop", "a/b-c.desktop", "a/b/c.desktop": the ID's dashes may
// stand for subfolders, from the left.
std::vector<std::string> RelativePathsOf(const std::string& id) {
  std::vector<std::string> paths{id};
  std::string path = id;
  // Dashes turn into slashes one at a time and stay turned, and each search restarts at the slash
  // just made.
  for (std::size_t dash = path.find('-'); dash != std::string::npos; dash = path.find('-', dash)) {
    path[dash] = '/';
    paths.push_back(path);
  }
  return paths;
}

bool IsFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

}  // namespace

std::string FindDesktopFile(const std::string& id) {
  // An ID holding a slash is refused, so no candidate path can reach outside the application
  // folders.
  if (id.empty() || id.find('/') != std::string::npos) return {};
  // Folders are the outer loop: a user file of any form wins over every system file.
  for (const std::string& folder : ApplicationFolders()) {
    for (const std::string& relative : RelativePathsOf(id)) {
      const std::string candidate = folder + "/" + relative;
      if (IsFile(candidate)) return candidate;
    }
  }
  return {};
}

}  // namespace kobiki
