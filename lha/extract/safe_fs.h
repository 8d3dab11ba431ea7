// Writing below a base folder without ever leaving it.
//
// Every folder below the base is opened relative to its parent with
// O_NOFOLLOW, so a symbolic link planted by an earlier entry (or by anyone)
// cannot redirect a write. Files are written to a temporary name in their
// folder and renamed into place only when complete, so an error leaves no
// partial file and a file in the way is replaced, never written through.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lha {

// An open folder; closes itself.
class FolderHandle {
 public:
  FolderHandle() = default;
  explicit FolderHandle(int fd) : fd_(fd) {}
  FolderHandle(FolderHandle&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  FolderHandle& operator=(FolderHandle&& other) noexcept;
  ~FolderHandle();
  int fd() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

enum class WalkFailure { kNone, kUnsafe, kNotWritable };

struct FolderWalk {
  FolderHandle folder;
  WalkFailure failure = WalkFailure::kNone;
  std::string problem;  // a phrase naming the component, when it failed
};

// Opens the base folder, creating it and its parents when missing.
std::optional<FolderHandle> OpenBaseFolder(const std::string& path, std::string& problem);

// Opens the folder `components` below `base`, making missing folders when
// `create` is set. A symbolic link or a file among the components fails.
FolderWalk OpenBelow(const FolderHandle& base, const std::vector<std::string>& components,
                     bool create);

enum class Occupant { kNothing, kFile, kFolder, kSymlink, kOther };

// What, if anything, stands at `name` in `folder` (links are not followed).
Occupant WhatIsAt(const FolderHandle& folder, const std::string& name);

// A new file under a temporary name in `folder`, renamed over `name` by
// Commit. Destroying an uncommitted file removes it.
class PendingFile {
 public:
  PendingFile(const FolderHandle& folder, std::string name);
  ~PendingFile();

  bool Open(std::string& problem);
  bool Write(const std::uint8_t* data, std::size_t size, std::string& problem);
  bool Truncate(std::string& problem);
  // Applies permissions (nullopt: leave the umask's choice) and modification
  // time, then renames into place.
  bool Commit(std::optional<mode_t> mode, std::optional<std::int64_t> modified,
              std::string& problem);

 private:
  const FolderHandle& folder_;
  std::string name_;
  std::string temporaryName_;
  int fd_ = -1;
};

// Creates the symbolic link `name` -> `target` in `folder`, replacing
// whatever file or link stood there.
bool PlaceSymlink(const FolderHandle& folder, const std::string& name, const std::string& target,
                  std::string& problem);

// A name for temporary files that no archive entry is likely to use.
std::string TemporaryName();

}  // namespace lha
