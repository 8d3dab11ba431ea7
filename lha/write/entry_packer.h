// Writes one new entry (header, then data) at the end of a new archive.
#pragma once

#include <sys/stat.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "lha/encode/pack_method.h"
#include "lha/write/archive_rewrite.h"
#include "lha/write/stored_path.h"

namespace lha {

struct PackedAhead;

// Packs one small file ahead of its turn, in memory, on a thread of its
// own, while the command's thread writes the entries before it. The entry
// comes out the same; its progress is told, and a failure to read it
// thrown, when its turn comes.
class FilePrepacker {
 public:
  explicit FilePrepacker(PackMethod method);
  ~FilePrepacker();  // stops the packing ahead, if any
  FilePrepacker(const FilePrepacker&) = delete;
  FilePrepacker& operator=(const FilePrepacker&) = delete;

  // Whether such a file is packed, and small enough to hold in memory.
  static bool Suits(const struct stat& info, PackMethod method);
  // Starts packing `sourcePath`, after what was started before.
  void Start(const std::string& sourcePath, std::uint64_t size);
  // What was packed ahead for `sourcePath`; null when it was not started.
  std::unique_ptr<PackedAhead> Take(const std::string& sourcePath);

 private:
  PackMethod method_;
  std::atomic<bool> stop_ = false;
  std::unique_ptr<PackedAhead> ahead_;
  std::thread thread_;
};

// A regular file, read from `sourcePath` and packed with `method`; stored
// instead when packing would not make it smaller. Throws WriteFailure.
// Takes the file from `prepacker` when it was packed ahead there.
void PackFileEntry(const std::string& sourcePath, const struct stat& info, const StoredPath& stored,
                   PackMethod method, ArchiveRewrite& out, FilePrepacker* prepacker = nullptr);

// A folder entry (-lhd-): no data.
void PackFolderEntry(const struct stat& info, const StoredPath& stored, ArchiveRewrite& out);

// A symbolic link: a -lhd- entry whose path is "link|target".
void PackSymlinkEntry(const struct stat& info, const StoredPath& storedWithTarget,
                      ArchiveRewrite& out);

}  // namespace lha
