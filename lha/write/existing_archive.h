// The archive a change starts from: its entries, and the bytes around
// them that a rewrite keeps (a self-extractor stub before the first header,
// anything after the end marker).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lha/read/archive_reader.h"
#include "lha/write/archive_rewrite.h"

namespace lha {

class ExistingArchive {
 public:
  // A missing archive, or an empty file, has no entries. Anything that is
  // not a whole, readable archive throws WriteFailure: a change must never
  // be built on a damaged one.
  explicit ExistingArchive(const std::string& path);
  ~ExistingArchive();
  ExistingArchive(const ExistingArchive&) = delete;
  ExistingArchive& operator=(const ExistingArchive&) = delete;

  bool exists() const { return fd_ >= 0; }
  // Identity of the archive file, to refuse adding it to itself.
  std::optional<std::pair<dev_t, ino_t>> identity() const { return identity_; }
  const std::vector<Entry>& entries() const { return entries_; }

  // Each copies its bytes unchanged to `out`.
  void CopyLeadingBytes(ArchiveRewrite& out) const;
  void CopyEntry(const Entry& entry, ArchiveRewrite& out) const;
  void CopyTrailingBytes(ArchiveRewrite& out) const;

 private:
  void CopyRange(std::uint64_t offset, std::uint64_t length, ArchiveRewrite& out) const;

  std::string path_;
  int fd_ = -1;
  std::optional<std::pair<dev_t, ino_t>> identity_;
  std::vector<Entry> entries_;
  std::uint64_t leadingSize_ = 0;
  std::uint64_t trailingOffset_ = 0;
  std::uint64_t fileSize_ = 0;
};

}  // namespace lha
