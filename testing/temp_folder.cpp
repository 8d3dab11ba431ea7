// The private folder's making and its link-safe removal.
#include "testing/temp_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace kobiki::testing {
namespace {

std::string TemporaryRoot(TempFolder::Place place) {
  struct stat info {};
  if (place == TempFolder::Place::kMemory && ::stat("/dev/shm", &info) == 0 &&
      S_ISDIR(info.st_mode) && ::access("/dev/shm", W_OK) == 0) {
    return "/dev/shm";
  }
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

// Opens a folder to empty it, giving ourselves the rights a read-only
// folder took away. Only called on a name that unlinkat refused with
// EISDIR, so never on a link.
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

// Empties the tree at `name` keeping one descriptor open at a time: it
// descends into the first folder it meets, and climbs back through ".."
// once a folder is empty. Then removes `name` itself.
bool EmptyAndRemove(int parentFd, const std::string& name, const TreeVisitor& visit) {
  int fd = OpenToEmpty(parentFd, name.c_str());
  if (fd < 0) return false;
  std::vector<std::string> path;  // folders entered below `name`
  while (true) {
    const std::vector<std::string> entries = SomeEntries(fd, 4096);
    bool descended = false;
    for (const std::string& entry : entries) {
      if (visit) visit(fd, entry);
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

}  // namespace

bool RemoveTree(int parentFd, const std::string& name, const TreeVisitor& visit) {
  if (::unlinkat(parentFd, name.c_str(), 0) == 0 || errno == ENOENT) return true;
  if (errno != EISDIR) return false;
  return EmptyAndRemove(parentFd, name, visit);
}

TempFolder::TempFolder(Place place) {
  std::string pattern = TemporaryRoot(place) + "/kobiki-test-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a folder like " + pattern + ": " + std::strerror(errno));
  }
  path_ = pattern;
}

TempFolder::~TempFolder() {
  const int parent = ::open(path_.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (parent < 0) return;
  RemoveTree(parent, path_.filename().string());
  ::close(parent);
}

}  // namespace kobiki::testing
