/*
 * Opens folders below a base handle, one component at a time, with O_NOFOLLOW. Handles for the
 * first kCachedDepth levels go into a small table keyed by the joined path prefix, so later walks
 * start from the deepest prefix already open. Slots are reused least recently used first. Levels
 * below that depth are walked with one handle at a time, and only the last one is kept in deep_.
 * The returned pointer refers either into the table or to deep_, so it lasts only until the next
 * Open or Forget.
 */
#include "lha/extract/folder_cache.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace lha {
namespace {

// O_DIRECTORY makes a file fail to open, and O_NOFOLLOW makes a symbolic link fail, so neither is
// walked through.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

bool OutOfDescriptors(int error) { return error == EMFILE || error == ENFILE; }

}  // namespace

// Raised to at least 2 so that SlotFor can always find a slot other than the parent's.
FolderCache::FolderCache(const FolderHandle& base, std::size_t capacity)
    : base_(base), entries_(std::max<std::size_t>(capacity, 2)) {}

FolderCache::Entry* FolderCache::Find(std::string_view key) {
  for (Entry& e : entries_) {
    if (e.folder.valid() && e.key == key) return &e;
  }
  return nullptr;
}

// Takes the first free slot. Otherwise it closes and clears the slot with the smallest lastUse,
// skipping `keep`.
FolderCache::Entry& FolderCache::SlotFor(const Entry* keep) {
  Entry* oldest = nullptr;
  for (Entry& e : entries_) {
    if (!e.folder.valid()) return e;
    if (&e != keep && (oldest == nullptr || e.lastUse < oldest->lastUse)) oldest = &e;
  }
  oldest->folder = FolderHandle();
  oldest->key.clear();
  return *oldest;
}

void FolderCache::Forget() {
  for (Entry& e : entries_) {
    e.folder = FolderHandle();
    e.key.clear();
  }
  deep_ = FolderHandle();
}

std::size_t FolderCache::open() const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                [](const Entry& e) { return e.folder.valid(); }));
}

// EEXIST from mkdirat means the folder appeared meanwhile, so it is opened again. `walk.failure`
// is set only when mkdirat fails; otherwise -1 comes with openat's errno.
int FolderCache::OpenStep(int parent, const std::string& component, bool create, Walk& walk) {
  int fd = ::openat(parent, component.c_str(), kFolderFlags);
  if (fd < 0 && errno == ENOENT && create) {
    if (::mkdirat(parent, component.c_str(), 0777) != 0 && errno != EEXIST) {
      walk.failure = WalkFailure::kNotWritable;
      walk.problem = "cannot create the folder \"" + component + "\": " + std::strerror(errno);
      return -1;
    }
    fd = ::openat(parent, component.c_str(), kFolderFlags);
  }
  return fd;
}

FolderCache::Walk FolderCache::Open(const std::vector<std::string>& components, bool create) {
  Walk walk;
  // The components joined once; a folder's key is a prefix of it, so a
  // path thousands of folders deep costs no more than its length.
  std::string path;
  // ends[k] is the length of the first k components joined. For example, {"a","bc"} gives path
  // "a/bc" and ends {0,1,4}.
  std::vector<std::size_t> ends = {0};
  for (std::size_t i = 0; i < components.size(); ++i) {
    if (i > 0) path += '/';
    path += components[i];
    ends.push_back(path.size());
  }
  // The deepest cached folder; only the top kCachedDepth levels are cached.
  std::size_t depth = std::min(components.size(), kCachedDepth);
  Entry* from = nullptr;
  // Tries the deepest prefix first. If the loop ends at depth 0, the walk starts from the base.
  for (; depth > 0; --depth) {
    from = Find(std::string_view(path).substr(0, ends[depth]));
    if (from != nullptr) break;
  }
  if (from != nullptr) from->lastUse = ++clock_;
  const FolderHandle* parent = from != nullptr ? &from->folder : &base_;
  FolderHandle deeper;  // the walk below the cached levels, one handle at a time

  for (std::size_t i = depth; i < components.size(); ++i) {
    const std::string& component = components[i];
    int fd = OpenStep(parent->fd(), component, create, walk);
    // Retries once, and only when openat itself failed for lack of descriptors, not when mkdirat
    // did.
    if (fd < 0 && walk.failure == WalkFailure::kNone && OutOfDescriptors(errno)) {
      // Let go of every handle but the parent's, then try once more.
      for (Entry& e : entries_) {
        // The parent's slot is kept because `parent` points into it.
        if (&e.folder != parent) {
          e.folder = FolderHandle();
          e.key.clear();
        }
      }
      deep_ = FolderHandle();
      fd = OpenStep(parent->fd(), component, create, walk);
    }
    if (walk.failure != WalkFailure::kNone) return walk;
    if (fd < 0) {
      // Saved because WhatIsAt makes another call that can change errno.
      const int error = errno;
      const Occupant occupant = WhatIsAt(*parent, component);
      walk.failure = WalkFailure::kNotWritable;
      if (occupant == Occupant::kSymlink) {
        walk.failure = WalkFailure::kUnsafe;
        walk.problem = "\"" + component + "\" is a symbolic link";
      } else if (occupant == Occupant::kFile || occupant == Occupant::kOther) {
        walk.problem = "\"" + component + "\" is a file, not a folder";
      } else {
        walk.problem = "cannot open the folder \"" + component + "\": " + std::strerror(error);
      }
      return walk;
    }
    if (i < kCachedDepth) {
      // Passing `from` keeps the parent's own slot from being recycled while its handle is still
      // in use.
      Entry& slot = SlotFor(from);
      slot.folder = FolderHandle(fd);
      slot.key.assign(path, 0, ends[i + 1]);
      slot.lastUse = ++clock_;
      from = &slot;
      parent = &slot.folder;
    } else {
      deeper = FolderHandle(fd);  // closes the one above
      parent = &deeper;
    }
  }
  // Moved into deep_ so the returned pointer outlives this local. The previous deep_ handle closes
  // here.
  if (parent == &deeper) {
    deep_ = std::move(deeper);
    parent = &deep_;
  }
  walk.folder = parent;
  return walk;
}

}  // namespace lha
