// Folders below the base folder, kept open while their entries are written.
//
// Extracting many small files used to walk the whole path from the base
// for every file: one openat and one close per component. The cache keeps
// the handles of recently used folders, keyed by their components, and
// walks only the components below the deepest one it holds, each opened
// relative to its parent with O_NOFOLLOW as OpenBelow does, so no symbolic
// link is followed on the way. It holds at most `capacity` descriptors,
// drops the least recently used first, and lets go of all of them and tries
// again when the process runs out of descriptors.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lha/extract/safe_fs.h"

namespace lha {

class FolderCache {
 public:
  static constexpr std::size_t kDefaultCapacity = 32;
  // Folders deeper than this are walked one handle at a time and not kept
  // (but for the one asked for), so a hostile path thousands of folders
  // deep costs time and memory in proportion to its length.
  static constexpr std::size_t kCachedDepth = 32;

  // `base` must outlive the cache; capacity is at least 2 (a folder and the
  // parent it is opened from).
  explicit FolderCache(const FolderHandle& base, std::size_t capacity = kDefaultCapacity);

  struct Walk {
    const FolderHandle* folder = nullptr;  // valid until the next Open or Forget
    WalkFailure failure = WalkFailure::kNone;
    std::string problem;  // a phrase naming the component, when it failed
  };

  // The folder `components` below the base, made when missing if `create`.
  // Fails as OpenBelow does: on a symbolic link or a file among the
  // components, or a folder that cannot be made or opened.
  Walk Open(const std::vector<std::string>& components, bool create);

  // Closes every handle, for when the tree may have changed under them.
  void Forget();

  std::size_t open() const;

 private:
  struct Entry {
    std::string key;  // the components joined by '/'; empty for a free slot
    FolderHandle folder;
    std::uint64_t lastUse = 0;
  };

  Entry* Find(std::string_view key);
  // A slot for a new handle: a free one, else the least recently used other
  // than `keep`.
  Entry& SlotFor(const Entry* keep);
  // Opens (or makes) `component` below `parent`; -1 with errno on failure.
  int OpenStep(int parent, const std::string& component, bool create, Walk& walk);

  const FolderHandle& base_;
  std::vector<Entry> entries_;
  FolderHandle deep_;  // the last folder asked for below kCachedDepth
  std::uint64_t clock_ = 0;
};

}  // namespace lha
