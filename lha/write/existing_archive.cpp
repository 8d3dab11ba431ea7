/*
 * Opens the archive being changed and records its layout, so that a rewrite can copy parts of it
 * unchanged: the bytes before the first entry, each entry's header and packed data, and whatever
 * follows the end marker. A missing file counts as a new archive, and an empty file has no entries
 * to parse. Every copy goes through CopyRange, which reads with pread at explicit offsets and
 * reports progress as it goes.
 */
#include "lha/write/existing_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "lha/progress.h"
#include "lha/result.h"
#include "lha/write/write_failure.h"

namespace lha {
namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

}  // namespace

ExistingArchive::ExistingArchive(const std::string& path) : path_(path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) {
    // fd_ stays -1 and no entries are read.
    if (errno == ENOENT) return;  // a new archive
    throw WriteFailure(kUnlhaNoArchive, "Cannot open the archive " + Quoted(path) + ": " +
                                            std::strerror(errno) + ".");
  }
  // A folder or device at the path is refused rather than replaced.
  if (!S_ISREG(info.st_mode)) throw WriteFailure(kUnlhaNoArchive, Quoted(path) + " is not a file.");
  fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) {
    throw WriteFailure(kUnlhaNoArchive, "Cannot open the archive " + Quoted(path) + ": " +
                                            std::strerror(errno) + ".");
  }
  identity_ = std::make_pair(info.st_dev, info.st_ino);
  fileSize_ = static_cast<std::uint64_t>(info.st_size);
  // An empty file is not parsed, so it has no entries and no trailing bytes.
  if (fileSize_ == 0) return;

  ArchiveError error;
  auto reader = ArchiveReader::Open(path, error);
  if (!reader) throw WriteFailure(error.code, error.message);
  Entry entry;
  // Every entry is read before any writing starts, so a damaged entry anywhere stops the change
  // while the old archive is still untouched.
  for (;;) {
    const auto step = reader->Next(entry, error);
    if (step == ArchiveReader::Step::kError) {
      throw WriteFailure(error.code, error.message + " The archive was not changed.");
    }
    if (step == ArchiveReader::Step::kEnd) break;
    entries_.push_back(entry);
  }
  leadingSize_ = reader->archiveStart();
  trailingOffset_ = reader->endOffset();
  // The end marker itself is written anew; what follows it is kept.
  std::uint8_t marker = 0xFF;
  // Example: the entries end at offset 1000 and byte 1000 is 0, so copying resumes at 1001,
  // because FinishRewrite writes its own marker. If that byte is not 0, or the file ends at 1000,
  // nothing is skipped.
  if (trailingOffset_ < fileSize_ &&
      pread(fd_, &marker, 1, static_cast<off_t>(trailingOffset_)) == 1 && marker == 0) {
    ++trailingOffset_;
  }
}

ExistingArchive::~ExistingArchive() {
  if (fd_ >= 0) close(fd_);
}

void ExistingArchive::CopyRange(std::uint64_t offset, std::uint64_t length,
                                ArchiveRewrite& out) const {
  // The buffer is capped at 1 MiB. A zero length gives an empty buffer, and the loop never runs.
  std::vector<std::uint8_t> buffer(std::min<std::uint64_t>(length, 1 << 20));
  while (length > 0) {
    const std::size_t want =
        static_cast<std::size_t>(std::min<std::uint64_t>(length, buffer.size()));
    const ssize_t got = pread(fd_, buffer.data(), want, static_cast<off_t>(offset));
    // A read interrupted by a signal is retried at the same offset.
    if (got < 0 && errno == EINTR) continue;
    // A return of 0 means the file ends before the range recorded for it does.
    if (got <= 0) {
      const std::string why = got == 0 ? "it ends early" : std::strerror(errno);
      throw WriteFailure(kUnlhaCorrupt,
                         "Cannot read the archive " + Quoted(path_) + ": " + why + ".");
    }
    out.Append(buffer.data(), static_cast<std::size_t>(got));
    // A cancel throws here, and the unwinding destroys the ArchiveRewrite, which removes the
    // temporary file.
    if (!ProgressAdvance(static_cast<std::uint64_t>(got))) {
      throw WriteFailure(kUnlhaCancelled, std::string(kCancelledSentence));
    }
    offset += static_cast<std::uint64_t>(got);
    length -= static_cast<std::uint64_t>(got);
  }
}

void ExistingArchive::CopyLeadingBytes(ArchiveRewrite& out) const {
  CopyRange(0, leadingSize_, out);
}

void ExistingArchive::CopyEntry(const Entry& entry, ArchiveRewrite& out) const {
  // The header and its packed data lie next to each other from headerOffset, so a single range
  // copies the whole entry.
  CopyRange(entry.headerOffset, entry.headerSize + entry.packedSize, out);
}

void ExistingArchive::CopyTrailingBytes(ArchiveRewrite& out) const {
  // Bytes are copied only when some remain after the end marker.
  if (trailingOffset_ < fileSize_) CopyRange(trailingOffset_, fileSize_ - trailingOffset_, out);
}

}  // namespace lha
