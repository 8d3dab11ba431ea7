/*
 * Builds the sandbox's folders and audits them after each run. The constructor makes root/outer
 * and only names root/outer/base. ClearAndReport removes anything beside outer or beside base as a
 * stray, then removes the base tree, inspecting each item first for leftover temporary files and
 * for links that lead out. LinkStaysBelow judges links: it asks the file system first and falls
 * back to a textual walk for dangling targets.
 */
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

std::string RealPath(const std::string& path) {
  char* resolved = ::realpath(path.c_str(), nullptr);
  if (!resolved) return std::string();
  std::string real(resolved);
  std::free(resolved);
  return real;
}

std::string PathOfFolder(int folderFd) {
  return RealPath("/proc/self/fd/" + std::to_string(folderFd));
}

// Requiring '/' after the prefix keeps a sibling like "/x/base2" from counting as below "/x/base";
// the index is in range because such a path is longer than base.
bool IsAtOrBelow(const std::string& path, const std::string& base) {
  return path == base || (path.starts_with(base) && path[base.size()] == '/');
}

// Looks at one thing about to be removed from the base tree.
void Inspect(const std::string& base, int folderFd, const std::string& name,
             std::vector<std::string>& problems) {
  if (IsLeftoverTemporary(name)) problems.push_back("temporary file left behind: " + name);
  struct stat info {};
  // Only links are judged further; anything else, or an item fstatat cannot read, is checked by
  // name only.
  if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(info.st_mode))
    return;
  char target[4096];
  const ssize_t length = ::readlinkat(folderFd, name.c_str(), target, sizeof target);
  if (length < 0) return;
  const std::string text(target, static_cast<std::size_t>(length));
  if (!LinkStaysBelow(base, PathOfFolder(folderFd), text))
    problems.push_back("link " + name + " leads out: " + text);
}

// Removes everything in the folder `fd` except `keep`, reporting each as a
// stray.
void RemoveStrays(int fd, const char* keep, const std::string& where,
                  std::vector<std::string>& problems) {
  // A fresh descriptor is read, so closedir closes the copy while `fd` stays open for RemoveTree.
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

bool LinkStaysBelow(const std::string& base, const std::string& folder, const std::string& target) {
  // An empty or absolute target, or a folder that could not be resolved, counts as leading out.
  if (target.empty() || target.front() == '/' || folder.empty()) return false;
  const std::string full = folder + "/" + target;
  const std::string real = RealPath(full);
  if (!real.empty()) return IsAtOrBelow(real, base);
  // Dangling: the text, from the link's folder.
  std::vector<std::string> where;
  std::size_t start = 0;
  // Example: folder "/r/outer/base" and target "../../x" give parts r, outer, base, .., .., x, so
  // where ends as [r, x] and "/r/x" is not below base.
  while (start <= full.size()) {
    std::size_t slash = full.find('/', start);
    if (slash == std::string::npos) slash = full.size();
    const std::string part = full.substr(start, slash - start);
    if (part == "..") {
      if (where.empty()) return false;
      where.pop_back();
    } else if (!part.empty() && part != ".") {
      where.push_back(part);
    }
    start = slash + 1;
  }
  std::string normal;
  for (const std::string& part : where) normal += "/" + part;
  return IsAtOrBelow(normal.empty() ? "/" : normal, base);
}

// Base is left for the engine to create, so anything an archive writes beside it lands in outer,
// where RemoveStrays finds it.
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
  // O_NOFOLLOW refuses outer if a run replaced it with a link, which is then reported as gone.
  const int outerFd = ::openat(rootFd, kOuter, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (rootFd < 0 || outerFd < 0) {
    problems.push_back("the sandbox's own folders are gone");
  } else {
    RemoveStrays(rootFd, kOuter, root_, problems);
    RemoveStrays(outerFd, kBase, root_ + "/" + kOuter, problems);
    struct stat info {};
    if (::fstatat(outerFd, kBase, &info, AT_SYMLINK_NOFOLLOW) == 0) {
      const std::string base = RealPath(base_);
      const auto inspect = [&problems, &base](int folderFd, const std::string& name) {
        Inspect(base, folderFd, name, problems);
      };
      // A base that is not a folder is reported and removed without inspection; fstatat did not
      // follow a link there.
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
