// A new version of an archive, written beside the old one and swapped in
// whole, so the old archive survives any failure byte for byte.
//
// The new version goes to a private file in the archive's folder
// (".<name>.kobiki-tmp": hidden, and no archive pattern matches it). Commit
// flushes it to disk and renames it over the archive, keeping the
// archive's permissions. Until then, every failure the process sees
// removes it: a thrown error, the object going away, or a signal that can
// be caught. A file left by SIGKILL is removed by the next rewrite of the
// same archive.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace lha {

class ArchiveRewrite {
 public:
  // Starts a new version of `archivePath`, which need not exist yet.
  // Throws WriteFailure when the temporary file cannot be made.
  explicit ArchiveRewrite(const std::string& archivePath);
  ~ArchiveRewrite();
  ArchiveRewrite(const ArchiveRewrite&) = delete;
  ArchiveRewrite& operator=(const ArchiveRewrite&) = delete;

  // All of these throw WriteFailure.
  void Append(const void* data, std::size_t size);
  void WriteAt(std::uint64_t offset, const void* data, std::size_t size);
  // Drops everything from `offset` on; appending continues there.
  void TruncateTo(std::uint64_t offset);
  std::uint64_t size() const { return size_; }

  // Makes the new version the archive.
  void Commit();

  const std::string& temporaryPath() const { return tempPath_; }
  // The temporary name used for `archivePath`.
  static std::string TemporaryPathFor(const std::string& archivePath);

 private:
  void Abandon();

  std::string archivePath_;  // symlinks resolved, so the link's target is what changes
  std::string tempPath_;
  int fd_ = -1;
  std::uint64_t size_ = 0;
  std::optional<mode_t> keepMode_;
  std::optional<std::pair<uid_t, gid_t>> keepOwner_;
  bool committed_ = false;
};

}  // namespace lha
