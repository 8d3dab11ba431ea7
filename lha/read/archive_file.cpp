/*
 * Wraps one read-only file descriptor. ReadAt issues positioned reads that retry when interrupted.
 * Peek serves small reads from a cached window, which is refilled from the requested offset
 * whenever a request falls outside it.
 */
#include "lha/read/archive_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace lha {
namespace {

constexpr std::size_t kReadAhead = 64 * 1024;

}  // namespace

bool ArchiveFile::Open(const std::string& path) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return false;
  struct stat info {};
  if (::fstat(fd_, &info) != 0) return false;
  if (!S_ISREG(info.st_mode)) {
    errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    return false;
  }
  size_ = static_cast<std::uint64_t>(info.st_size);
  return true;
}

ArchiveFile::~ArchiveFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::size_t ArchiveFile::ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t n) const {
  std::size_t done = 0;
  while (done < n) {
    const ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
    // An interrupted pread is retried; an error or end of file stops the loop with the bytes read
    // so far.
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

std::span<const std::uint8_t> ArchiveFile::Peek(std::uint64_t offset, std::size_t n) {
  n = std::min(n, kMaxPeek);
  const bool inside = offset >= windowStart_ && offset + n <= windowStart_ + windowLength_;
  if (!inside) {
    // The window is at least 64 KiB, or n when larger, so nearby headers come from one read:
    // Peek(1000, 21) followed by Peek(1030, 21) costs a single pread.
    window_.resize(std::max(n, kReadAhead));
    windowStart_ = offset;
    windowLength_ = ReadAt(offset, window_.data(), window_.size());
  }
  const std::size_t skip = static_cast<std::size_t>(offset - windowStart_);
  const std::size_t available = windowLength_ > skip ? windowLength_ - skip : 0;
  return {window_.data() + skip, std::min(n, available)};
}

}  // namespace lha
