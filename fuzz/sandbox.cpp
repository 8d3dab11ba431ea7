#include "fuzz/sandbox.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace kobiki::fuzz {
namespace {

constexpr const char* kOuter = "outer";
constexpr const char* kBase = "base";

testing::TempFolder::Place PlaceFor(bool inMemory) {
  return inMemory ? testing::TempFolder::Place::kMemory : testing::TempFolder::Place::kDisk;
}

bool IsLeftoverTemporary(const std::string& name) {
  return name.starts_with(".kobiki-") && name.ends_with(".tmp");
}

// Looks at one thing about to be removed from the base tree.
void Inspect(int folderFd, const std::string& name, std::vector<std::string>& problems) {
  if (IsLeftoverTemporary(name)) problems.push_back("temporary file left behind: " + name);
  struct stat info {};
  if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(info.st_mode))
    return;
  char target[4096];
  const ssize_t length = ::readlinkat(folderFd, name.c_str(), target, sizeof target);
  if (length < 0) return;
  const std::string text(target, static_cast<std::size_t>(length));
  if (!LinkTargetStaysInside(text)) problems.push_back("link " + name + " leads out: " + text);
}

// Removes everything in the folder `fd` except `keep`, reporting each as a
// stray.
void RemoveStrays(int fd, const char* keep, const std::string& where,
                  std::vector<std::string>& problems) {
  const int copy = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* folder = copy >= 0 ? ::fdopendir(copy) : nullptr;
  if (!folder) return;
  std::vector<std::string> strays;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name != "." && name != ".." && name != keep) strays.push_back(name);
  }
  ::closedir(folder);
  for (const std::string& name : strays) {
    problems.push_back("written outside the base folder: " + where + "/" + name);
    testing::RemoveTree(fd, name);
  }
}

}  // namespace

bool LinkTargetStaysInside(const std::string& target) {
  if (target.empty() || target.front() == '/') return false;
  std::size_t start = 0;
  while (start <= target.size()) {
    std::size_t slash = target.find('/', start);
    if (slash == std::string::npos) slash = target.size();
    if (target.compare(start, slash - start, "..") == 0) return false;
    start = slash + 1;
  }
  return true;
}

Sandbox::Sandbox(bool inMemory) : folder_(PlaceFor(inMemory)), root_(folder_.path().string()) {
  const std::string outer = root_ + "/" + kOuter;
  if (::mkdir(outer.c_str(), 0700) != 0) {
    std::perror("kobiki sandbox");
    std::abort();
  }
  base_ = outer + "/" + kBase;
}

std::vector<std::string> Sandbox::ClearAndReport() {
  std::vector<std::string> problems;
  const int rootFd = ::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const int outerFd = ::openat(rootFd, kOuter, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (rootFd < 0 || outerFd < 0) {
    problems.push_back("the sandbox's own folders are gone");
  } else {
    RemoveStrays(rootFd, kOuter, root_, problems);
    RemoveStrays(outerFd, kBase, root_ + "/" + kOuter, problems);
    struct stat info {};
    if (::fstatat(outerFd, kBase, &info, AT_SYMLINK_NOFOLLOW) == 0) {
      const auto inspect = [&problems](int folderFd, const std::string& name) {
        Inspect(folderFd, name, problems);
      };
      if (!S_ISDIR(info.st_mode)) {
        problems.push_back("the base folder is not a folder");
        testing::RemoveTree(outerFd, kBase);
      } else if (!testing::RemoveTree(outerFd, kBase, inspect)) {
        problems.push_back("the base folder could not be emptied");
      }
    }
  }
  if (outerFd >= 0) ::close(outerFd);
  if (rootFd >= 0) ::close(rootFd);
  return problems;
}

}  // namespace kobiki::fuzz
