// Writes one new entry (header, then data) at the end of a new archive.
#pragma once

#include <sys/stat.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "lha/encode/pack_method.h"
#include "lha/write/archive_rewrite.h"
#include "lha/write/stored_path.h"

namespace lha {

struct PackedAhead;

// Packs small files ahead of their turn, in memory, on a thread of its
// own, while the command's thread packs and writes the entries before
// them; each file is packed by whichever thread comes to it first. An
// entry comes out the same either way; its progress is told, and a
// failure to read it thrown, when its turn comes.
class FilePrepacker {
 public:
  explicit FilePrepacker(PackMethod method);
  ~FilePrepacker();  // stops the packing ahead
  FilePrepacker(const FilePrepacker&) = delete;
  FilePrepacker& operator=(const FilePrepacker&) = delete;

  // Whether such a file may be packed ahead: it is packed, and small
  // enough to hold in memory.
  static bool Suits(const struct stat& info, PackMethod method);
  // The files that may be packed ahead (path, size), in the order of their
  // turns; once, before the first Take.
  void Plan(const std::vector<std::pair<std::string, std::uint64_t>>& files);
  // For the file whose turn has come: what was packed ahead, waiting if
  // the other thread is at it; null when it was not begun (and then it
  // never will be) or not planned.
  std::unique_ptr<PackedAhead> Take(const std::string& sourcePath);

 private:
  struct Job;
  void Run();
  void Pack(Job& job, bool onCommandThread);
  Job* NextToPack(std::size_t from);
  bool Done() const;

  PackMethod method_;
  std::vector<std::unique_ptr<Job>> jobs_;
  std::size_t turn_ = 0;            // first job whose turn has not come
  std::uint64_t held_ = 0;          // bytes of files packed ahead and not yet taken
  std::atomic<bool> stop_ = false;  // the lock guards it too, for waiting
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread thread_;  // last: starts once the rest is ready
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
