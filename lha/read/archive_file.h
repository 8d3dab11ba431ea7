// Positioned reads from the archive file through one read-ahead window.
//
// Listing walks many small headers close together; serving them from one
// buffer keeps that to a handful of system calls. Data reads go straight to
// the file so large entries never pass through the window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace lha {

class ArchiveFile {
 public:
  // Returns false (errno set) when the file cannot be opened as a regular file.
  bool Open(const std::string& path);
  ~ArchiveFile();

  std::uint64_t size() const { return size_; }

  // Up to n bytes at offset, fewer only at the end of the file. The span
  // stays valid until the next call. n is capped by kMaxPeek.
  std::span<const std::uint8_t> Peek(std::uint64_t offset, std::size_t n);

  // Copies up to n bytes at offset into out, bypassing the window.
  std::size_t ReadAt(std::uint64_t offset, std::uint8_t* out, std::size_t n) const;

  static constexpr std::size_t kMaxPeek = std::size_t{1} << 20;

 private:
  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::vector<std::uint8_t> window_;
  std::uint64_t windowStart_ = 0;
  std::size_t windowLength_ = 0;
};

}  // namespace lha
