#include "fuzz/sandbox.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kobiki::fuzz {
namespace {

constexpr const char* kOuter = "outer";
constexpr const char* kBase = "base";

std::string TemporaryRoot(bool inMemory) {
  struct stat info {};
  if (inMemory && ::stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) && ::access("/dev/shm", W_OK) == 0) {
    return "/dev/shm";
  }
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

bool IsLeftoverTemporary(const std::string& name) {
  return name.starts_with(".kobiki-") && name.ends_with(".tmp");
}

// Looks at one thing about to be removed from the base tree.
void Inspect(int folderFd, const std::string& name, std::vector<std::string>& problems) {
  if (IsLeftoverTemporary(name)) problems.push_back("temporary file left behind: " + name);
  struct stat info {};
  if (::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISLNK(info.st_mode)) return;
  char target[4096];
  const ssize_t length = ::readlinkat(folderFd, name.c_str(), target, sizeof target);
  if (length < 0) return;
  const std::string text(target, static_cast<std::size_t>(length));
  if (!LinkTargetStaysInside(text)) problems.push_back("link " + name + " leads out: " + text);
}

// Opens a folder to empty it, giving ourselves the rights a read-only
// folder from an archive took away.
int OpenToEmpty(int parentFd, const char* name) {
  ::fchmodat(parentFd, name, 0700, 0);
  return ::openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// Up to `limit` entries of the folder (not . or ..); empty when it is empty.
// Read in batches, since re-reading a large folder after every removal
// would take quadratic time.
std::vector<std::string> SomeEntries(int folderFd, std::size_t limit) {
  std::vector<std::string> found;
  const int copy = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* folder = copy >= 0 ? ::fdopendir(copy) : nullptr;
  if (!folder) {
    if (copy >= 0) ::close(copy);
    return found;
  }
  while (found.size() < limit) {
    const dirent* entry = ::readdir(folder);
    if (!entry) break;
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      found.emplace_back(entry->d_name);
    }
  }
  ::closedir(folder);
  return found;
}

// Empties the tree at `fd` keeping one descriptor open at a time: it
// descends into the first folder it meets, and climbs back through ".."
// once a folder is empty. Deletes `fd`'s own folder too (through `parentFd`).
bool EmptyAndRemove(int parentFd, const std::string& name, std::vector<std::string>* problems) {
  int fd = OpenToEmpty(parentFd, name.c_str());
  if (fd < 0) return false;
  std::vector<std::string> path;  // folders entered below `name`
  while (true) {
    const std::vector<std::string> entries = SomeEntries(fd, 4096);
    bool descended = false;
    for (const std::string& entry : entries) {
      if (problems) Inspect(fd, entry, *problems);
      if (::unlinkat(fd, entry.c_str(), 0) == 0) continue;
      const int child = errno == EISDIR ? OpenToEmpty(fd, entry.c_str()) : -1;
      ::close(fd);
      if (child < 0) return false;
      fd = child;
      path.push_back(entry);
      descended = true;
      break;
    }
    if (descended || !entries.empty()) continue;
    if (path.empty()) break;
    const int up = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(fd);
    if (up < 0) return false;
    fd = up;
    if (::unlinkat(fd, path.back().c_str(), AT_REMOVEDIR) != 0) {
      ::close(fd);
      return false;
    }
    path.pop_back();
  }
  ::close(fd);
  return ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR) == 0;
}

// Removes everything in the folder `fd` except `keep`, reporting each as a
// stray.
void RemoveStrays(int fd, const char* keep, const std::string& where, std::vector<std::string>& problems) {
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
    RemoveTree(fd, name);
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

bool RemoveTree(int parentFd, const std::string& name) {
  if (::unlinkat(parentFd, name.c_str(), 0) == 0 || errno == ENOENT) return true;
  if (errno != EISDIR) return false;
  return EmptyAndRemove(parentFd, name, nullptr);
}

Sandbox::Sandbox(bool inMemory) {
  std::string pattern = TemporaryRoot(inMemory) + "/kobiki-sandbox-XXXXXX";
  if (!::mkdtemp(pattern.data())) {
    std::perror("kobiki sandbox");
    std::abort();
  }
  root_ = pattern;
  const std::string outer = root_ + "/" + kOuter;
  if (::mkdir(outer.c_str(), 0700) != 0) {
    std::perror("kobiki sandbox");
    std::abort();
  }
  base_ = outer + "/" + kBase;
}

Sandbox::~Sandbox() {
  const int parent = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  RemoveTree(parent, root_.substr(1));
  ::close(parent);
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
    if (::fstatat(outerFd, kBase, &info, AT_SYMLINK_NOFOLLOW) == 0 &&
        !EmptyAndRemove(outerFd, kBase, &problems)) {
      problems.push_back("the base folder could not be emptied");
    }
  }
  if (outerFd >= 0) ::close(outerFd);
  if (rootFd >= 0) ::close(rootFd);
  return problems;
}

}  // namespace kobiki::fuzz
