#include "lha/write/archive_rewrite.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "lha/result.h"
#include "lha/write/signal_cleanup.h"
#include "lha/write/write_failure.h"

namespace lha {
namespace {

std::string Folder(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string LastComponent(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

[[noreturn]] void Fail(const std::string& what) {
  throw WriteFailure(kUnlhaWriteFailed, what + ": " + std::strerror(errno) + ".");
}

// An existing archive is changed where it really lives, so a symlink to it
// stays a symlink.
std::string ResolvedArchivePath(const std::string& path) {
  char resolved[PATH_MAX];
  if (realpath(path.c_str(), resolved) != nullptr) return resolved;
  return path;
}

// A temporary file is stale when no process holds its lock: its writer
// was killed. Anything else there is another writer at work.
void RemoveStaleTemporary(const std::string& tempPath) {
  const int fd = open(tempPath.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return;
  const bool stale = flock(fd, LOCK_EX | LOCK_NB) == 0;
  if (stale) unlink(tempPath.c_str());
  close(fd);
  if (!stale) {
    throw WriteFailure(kUnlhaWriteFailed, "The archive is being changed by another program.");
  }
}

// The process keeps one guard for the one rewrite in progress.
std::unique_ptr<SignalCleanup>& ActiveGuard() {
  static std::unique_ptr<SignalCleanup> guard;
  return guard;
}

}  // namespace

std::string ArchiveRewrite::TemporaryPathFor(const std::string& archivePath) {
  const std::string folder = Folder(archivePath);
  return (folder == "/" ? "" : folder) + "/." + LastComponent(archivePath) + ".kobiki-tmp";
}

ArchiveRewrite::ArchiveRewrite(const std::string& archivePath)
    : archivePath_(ResolvedArchivePath(archivePath)) {
  tempPath_ = TemporaryPathFor(archivePath_);
  struct stat original {};
  if (stat(archivePath_.c_str(), &original) == 0) {
    keepMode_ = original.st_mode & 07777;
    keepOwner_ = std::make_pair(original.st_uid, original.st_gid);
  }
  RemoveStaleTemporary(tempPath_);
  ActiveGuard() = std::make_unique<SignalCleanup>(tempPath_);
  fd_ = open(tempPath_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd_ < 0) {
    const int saved = errno;
    ActiveGuard().reset();
    errno = saved;
    Fail("Cannot create a new archive beside " + archivePath);
  }
  // Held until the file is renamed or removed; marks it as in use.
  flock(fd_, LOCK_EX | LOCK_NB);
}

ArchiveRewrite::~ArchiveRewrite() {
  if (!committed_) Abandon();
}

void ArchiveRewrite::Abandon() {
  if (fd_ >= 0) {
    unlink(tempPath_.c_str());
    close(fd_);
    fd_ = -1;
  }
  ActiveGuard().reset();
}

void ArchiveRewrite::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = pwrite(fd_, bytes, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      Fail("Cannot write the new archive");
    }
    bytes += n;
    offset += static_cast<std::uint64_t>(n);
    size -= static_cast<std::size_t>(n);
  }
}

void ArchiveRewrite::Append(const void* data, std::size_t size) {
  WriteAt(size_, data, size);
  size_ += size;
}

void ArchiveRewrite::TruncateTo(std::uint64_t offset) {
  if (ftruncate(fd_, static_cast<off_t>(offset)) != 0) Fail("Cannot write the new archive");
  size_ = offset;
}

void ArchiveRewrite::Commit() {
  // Owner first: changing it may clear permission bits.
  if (keepOwner_) {
    if (fchown(fd_, keepOwner_->first, keepOwner_->second) != 0) {
      // Only the owner's group may differ for an ordinary user; keep going.
    }
  }
  if (keepMode_ && fchmod(fd_, *keepMode_) != 0) Fail("Cannot keep the archive's permissions");
  if (fsync(fd_) != 0) Fail("Cannot flush the new archive to disk");
  if (rename(tempPath_.c_str(), archivePath_.c_str()) != 0) Fail("Cannot replace the archive");
  committed_ = true;
  close(fd_);
  fd_ = -1;
  ActiveGuard().reset();
  // The rename itself must reach the disk too.
  const int dir = open(Folder(archivePath_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
}

}  // namespace lha
