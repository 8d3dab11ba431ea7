// Decodes small entries on a second thread while the extracting thread
// creates, writes and renames the files of earlier ones.
//
// An archive of many small files costs about as much in file system calls
// as in decoding; on two cores the two then overlap. The extracting thread
// still takes every entry in archive order and writes every file itself
// (decoding ahead too while the worker has the next entry in hand), so
// files, messages and progress come out as without it. The worker only
// reads the archive (by offset, so the two threads share no file position),
// keeps at most a few megabytes decoded ahead and never reports progress.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "lha/read/archive_reader.h"

namespace lha {

class DecodeAhead {
 public:
  struct Decoded {
    ArchiveError error;  // as ReadEntryData gives it
    std::vector<std::uint8_t> bytes;
  };

  // `asFile[i]`: entry i is to be written as a file. Starts no thread when
  // there is little to share, or when none can be started.
  DecodeAhead(const ArchiveReader& reader, const std::vector<Entry>& entries,
              const std::vector<bool>& asFile);
  ~DecodeAhead();
  DecodeAhead(const DecodeAhead&) = delete;
  DecodeAhead& operator=(const DecodeAhead&) = delete;

  // Entry i as the worker decoded it, or nothing when the caller is to
  // decode it itself. Calls come in increasing i; entries skipped between
  // two calls are never decoded ahead after that.
  std::optional<Decoded> Take(std::size_t i);

 private:
  void Work();
  // Whether the next entry may be decoded ahead now (memory allowing).
  bool CanClaim() const;
  // Claims the next entry, decodes it with `lock` released, files the result.
  void DecodeNext(std::unique_lock<std::mutex>& lock);

  const ArchiveReader& reader_;
  const std::vector<Entry>& entries_;
  std::vector<std::size_t> order_;  // the entries worth decoding ahead
  std::vector<int> positionOf_;     // entry index -> place in order_, or -1

  std::mutex mutex_;
  std::condition_variable changed_;
  std::size_t next_ = 0;                                // first place in order_ nobody has claimed
  std::map<std::size_t, std::optional<Decoded>> done_;  // empty: the worker gave up
  std::uint64_t buffered_ = 0;
  bool stop_ = false;
  std::thread worker_;
};

}  // namespace lha
