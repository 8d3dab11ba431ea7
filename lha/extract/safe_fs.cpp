/*
 * Creates folders and files on disk without following symbolic links below a base folder.
 * OpenBaseFolder makes and opens the base. OpenBelow walks components with openat and O_NOFOLLOW,
 * reporting a link or a file in the way through WhatIsAt. PendingFile writes to a fresh temporary
 * name in the target folder and renames it over the final name only on Commit; the destructor
 * removes the temporary when Commit never ran. PlaceSymlink uses the same temporary-then-rename
 * step for links.
 */
#include "lha/extract/safe_fs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace lha {
namespace {

// Must be called before any other call that may change errno.
std::string Reason() { return std::strerror(errno); }

// Runs mkdir on every prefix ending at a slash, and on the whole path. "a/b" makes "a", then
// "a/b". Empty prefixes from a leading slash are skipped, and EEXIST counts as success.
bool MakeFolders(const std::string& path) {
  std::string partial;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    partial = path.substr(0, slash);
    if (!partial.empty() && ::mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST) return false;
    pos = slash + 1;
  }
  return true;
}

FolderWalk WalkFailed(WalkFailure failure, std::string problem) {
  FolderWalk walk;
  walk.failure = failure;
  walk.problem = std::move(problem);
  return walk;
}

}  // namespace

// Closes its own descriptor before taking the other's. Moving into itself changes nothing.
FolderHandle& FolderHandle::operator=(FolderHandle&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FolderHandle::~FolderHandle() {
  if (fd_ >= 0) ::close(fd_);
}

// An empty path means the current folder. The base is opened without O_NOFOLLOW; only components
// below it are opened with O_NOFOLLOW.
std::optional<FolderHandle> OpenBaseFolder(const std::string& path, std::string& problem) {
  const std::string folder = path.empty() ? "." : path;
  if (!MakeFolders(folder)) {
    problem = "Cannot create the folder \"" + folder + "\": " + Reason() + ".";
    return std::nullopt;
  }
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    problem = "Cannot open the folder \"" + folder + "\": " + Reason() + ".";
    return std::nullopt;
  }
  return FolderHandle(fd);
}

// Looks at the name itself without following a link. Any fstatat failure reads as kNothing.
Occupant WhatIsAt(const FolderHandle& folder, const std::string& name) {
  struct stat info {};
  if (::fstatat(folder.fd(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
    return Occupant::kNothing;
  if (S_ISREG(info.st_mode)) return Occupant::kFile;
  if (S_ISDIR(info.st_mode)) return Occupant::kFolder;
  if (S_ISLNK(info.st_mode)) return Occupant::kSymlink;
  return Occupant::kOther;
}

FolderWalk OpenBelow(const FolderHandle& base, const std::vector<std::string>& components,
                     bool create) {
  FolderWalk walk;
  // Works on a duplicate so the caller's base handle stays open. Each step below replaces it,
  // closing the one above.
  walk.folder = FolderHandle(::fcntl(base.fd(), F_DUPFD_CLOEXEC, 0));
  for (const std::string& component : components) {
    int fd = ::openat(walk.folder.fd(), component.c_str(),
                      O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && create) {
      if (::mkdirat(walk.folder.fd(), component.c_str(), 0777) != 0 && errno != EEXIST) {
        return WalkFailed(WalkFailure::kNotWritable,
                          "cannot create the folder \"" + component + "\": " + Reason());
      }
      fd = ::openat(walk.folder.fd(), component.c_str(),
                    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    // Finds out what is actually at the name, to tell a link (kUnsafe) from a file or another
    // error.
    if (fd < 0) {
      const Occupant occupant = WhatIsAt(walk.folder, component);
      if (occupant == Occupant::kSymlink) {
        return WalkFailed(WalkFailure::kUnsafe, "\"" + component + "\" is a symbolic link");
      }
      if (occupant == Occupant::kFile || occupant == Occupant::kOther) {
        return WalkFailed(WalkFailure::kNotWritable,
                          "\"" + component + "\" is a file, not a folder");
      }
      return WalkFailed(WalkFailure::kNotWritable,
                        "cannot open the folder \"" + component + "\": " + Reason());
    }
    walk.folder = FolderHandle(fd);
  }
  return walk;
}

// A fixed prefix, 12 hex digits taken from the low 48 bits of one 64-bit draw, and a .tmp suffix.
// The generator is per thread, so it needs no lock.
std::string TemporaryName() {
  static thread_local std::mt19937_64 random{std::random_device{}()};
  static const char kDigits[] = "0123456789abcdef";
  std::string name = ".kobiki-";
  std::uint64_t value = random();
  for (int i = 0; i < 12; ++i, value >>= 4) name += kDigits[value & 15];
  return name + ".tmp";
}

PendingFile::PendingFile(const FolderHandle& folder, std::string name)
    : folder_(folder), name_(std::move(name)) {}

// A descriptor still open means Commit never finished, so the temporary file is removed.
PendingFile::~PendingFile() {
  if (fd_ >= 0) {
    ::close(fd_);
    ::unlinkat(folder_.fd(), temporaryName_.c_str(), 0);
  }
}

// Tries up to 16 names, retrying only on EEXIST. O_EXCL and O_NOFOLLOW mean an existing file or
// link is never opened; any other error stops at once.
bool PendingFile::Open(std::string& problem) {
  for (int attempt = 0; attempt < 16 && fd_ < 0; ++attempt) {
    temporaryName_ = TemporaryName();
    fd_ = ::openat(folder_.fd(), temporaryName_.c_str(),
                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) problem = "Cannot create \"" + name_ + "\": " + Reason() + ".";
  return fd_ >= 0;
}

// Loops over short writes and EINTR. A write of 0 bytes is taken as a failure.
bool PendingFile::Write(const std::uint8_t* data, std::size_t size, std::string& problem) {
  while (size > 0) {
    const ssize_t written = ::write(fd_, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      problem = "Cannot write \"" + name_ + "\": " + Reason() + ".";
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

// Empties the file and rewinds it, so a rewritten stream starts again at offset 0.
bool PendingFile::Truncate(std::string& problem) {
  if (::ftruncate(fd_, 0) == 0 && ::lseek(fd_, 0, SEEK_SET) == 0) return true;
  problem = "Cannot rewrite \"" + name_ + "\": " + Reason() + ".";
  return false;
}

// Permissions and time are set on the open descriptor. The rename comes last, so the final name
// appears only with complete content.
bool PendingFile::Commit(std::optional<mode_t> mode, std::optional<std::int64_t> modified,
                         std::string& problem) {
  if (mode && ::fchmod(fd_, *mode) != 0) {
    problem = "Cannot set the permissions of \"" + name_ + "\": " + Reason() + ".";
    return false;
  }
  if (modified) {
    // UTIME_OMIT leaves the access time as it is. The modification time is set in whole seconds.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {static_cast<time_t>(*modified), 0}};
    ::futimens(fd_, times);  // a time that cannot be set is not worth failing the file
  }
  if (::close(fd_) != 0) {
    // Cleared first so the destructor does not close or remove the file a second time.
    fd_ = -1;
    ::unlinkat(folder_.fd(), temporaryName_.c_str(), 0);
    problem = "Cannot write \"" + name_ + "\": " + Reason() + ".";
    return false;
  }
  fd_ = -1;
  if (::renameat(folder_.fd(), temporaryName_.c_str(), folder_.fd(), name_.c_str()) != 0) {
    problem = "Cannot put \"" + name_ + "\" in place: " + Reason() + ".";
    ::unlinkat(folder_.fd(), temporaryName_.c_str(), 0);
    return false;
  }
  return true;
}

// The link is made under a temporary name and renamed over `name`, which replaces an existing
// entry in a single step.
bool PlaceSymlink(const FolderHandle& folder, const std::string& name, const std::string& target,
                  std::string& problem) {
  const std::string temporary = TemporaryName();
  if (::symlinkat(target.c_str(), folder.fd(), temporary.c_str()) != 0) {
    problem = "Cannot create the symbolic link \"" + name + "\": " + Reason() + ".";
    return false;
  }
  if (::renameat(folder.fd(), temporary.c_str(), folder.fd(), name.c_str()) != 0) {
    problem = "Cannot put the symbolic link \"" + name + "\" in place: " + Reason() + ".";
    ::unlinkat(folder.fd(), temporary.c_str(), 0);
    return false;
  }
  return true;
}

}  // namespace lha
