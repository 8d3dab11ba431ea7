/*
 * Walks an archive's headers in order. Open finds the first header with FindArchiveStart. Each
 * Next parses the header at the current position through ParseHeader, on top of the file's peek
 * window, then skips the entry's packed data. After kEnd or kError, Next keeps returning kEnd.
 * Sources from OpenData refer to the reader's file and must not outlive the reader.
 */
#include "lha/read/archive_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "lha/read/archive_file.h"
#include "lha/read/archive_scan.h"
#include "lha/read/header_parser.h"
#include "lha/read/listed_path.h"
#include "lha/result.h"

namespace lha {

struct ArchiveReader::State {
  ArchiveFile file;
  std::string path;
  // start and end begin at the first header's offset; position advances past each entry, and end
  // is set to it when the walk ends.
  std::uint64_t start = 0;
  std::uint64_t position = 0;
  std::uint64_t end = 0;
  bool finished = false;
  std::string previousEntry;  // listed path of the last entry read, for messages
};

namespace {

class FileRangeSource : public ByteSource {
 public:
  FileRangeSource(const ArchiveFile& file, std::uint64_t offset, std::uint64_t length)
      : file_(file), offset_(offset), left_(length) {}

  std::size_t Read(std::uint8_t* buf, std::size_t n) override {
    // Reads never go past the entry's packed length, so the caller never sees the next header's
    // bytes.
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(n, left_));
    const std::size_t got = wanted == 0 ? 0 : file_.ReadAt(offset_, buf, wanted);
    offset_ += got;
    left_ = got < wanted ? 0 : left_ - got;  // a short read means the file ended
    return got;
  }

 private:
  const ArchiveFile& file_;
  std::uint64_t offset_;
  std::uint64_t left_;
};

// True when every byte from offset to the end of the file is 0x1A, checked 4096 bytes at a time;
// such a run ends the archive like an end marker.
bool RestIsPadding(ArchiveFile& file, std::uint64_t offset) {
  while (offset < file.size()) {
    const auto chunk = file.Peek(offset, 4096);
    if (chunk.empty()) break;
    if (!std::all_of(chunk.begin(), chunk.end(), [](std::uint8_t b) { return b == 0x1A; }))
      return false;
    offset += chunk.size();
  }
  return true;
}

// A level-2 header's size can have a zero low byte, which otherwise reads
// as the end marker.
bool ZeroByteStartsHeader(ArchiveFile& file, std::uint64_t offset) {
  // Byte 20 holds the header level; only level 2 qualifies, and only when LooksLikeMethodId also
  // accepts these bytes.
  const auto head = file.Peek(offset, 21);
  return head.size() == 21 && head[20] == 2 && LooksLikeMethodId(head);
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

}  // namespace

ArchiveReader::ArchiveReader(std::unique_ptr<State> state) : state_(std::move(state)) {}
ArchiveReader::~ArchiveReader() = default;

std::unique_ptr<ArchiveReader> ArchiveReader::Open(const std::string& path, ArchiveError& error) {
  auto state = std::make_unique<State>();
  state->path = path;
  if (!state->file.Open(path)) {
    error = {kUnlhaNoArchive,
             "Cannot open the archive " + Quoted(path) + ": " + std::strerror(errno) + "."};
    return nullptr;
  }
  const ArchiveStart start = FindArchiveStart(state->file);
  switch (start.result) {
    case ScanResult::kNotArchive:
      error = {kUnlhaNotArchive, Quoted(path) + " is not an LHA archive."};
      return nullptr;
    case ScanResult::kDamagedStart:
      error = {kUnlhaCorrupt, "The first header of " + Quoted(path) + " is damaged."};
      return nullptr;
    case ScanResult::kEmpty:
      // An empty archive still opens; finished makes the first Next return kEnd.
      state->finished = true;
      break;
    case ScanResult::kFound:
      break;
  }
  state->start = state->position = state->end = start.offset;
  return std::unique_ptr<ArchiveReader>(new ArchiveReader(std::move(state)));
}

ArchiveReader::Step ArchiveReader::Next(Entry& entry, ArchiveError& error) {
  State& s = *state_;
  if (s.finished) return Step::kEnd;
  ArchiveFile& file = s.file;
  const std::uint64_t pos = s.position;
  const std::string after =
      s.previousEntry.empty() ? "" : " (after " + Quoted(s.previousEntry) + ")";
  // A position past the file's end means the previous entry's packed size overran the file. A
  // position exactly at the end falls through to the empty peek below and ends the walk normally.
  if (pos > file.size()) {
    s.finished = true;
    error = {kUnlhaCorrupt, "The archive is truncated: the data of " + Quoted(s.previousEntry) +
                                " runs past the end of the file."};
    return Step::kError;
  }
  const auto first = file.Peek(pos, 1);
  const bool endMarker = !first.empty() && first[0] == 0 && !ZeroByteStartsHeader(file, pos);
  if (first.empty() || endMarker || (first[0] == 0x1A && RestIsPadding(file, pos))) {
    s.finished = true;
    s.end = pos;
    return Step::kEnd;
  }

  // Reset so that no field of the previous entry survives into this one.
  entry = Entry{};
  const HeaderOutcome outcome =
      ParseHeader([&](std::size_t n) { return file.Peek(pos, n); }, entry);
  if (outcome.status != HeaderStatus::kOk) {
    // Any header failure finishes the walk, since the next header's position depends on this
    // header's sizes.
    s.finished = true;
    error.code = kUnlhaCorrupt;
    error.message = outcome.status == HeaderStatus::kTruncated
                        ? "The archive is truncated inside the header at offset " +
                              std::to_string(pos) + after + "."
                        : "Damaged header at offset " + std::to_string(pos) + after + ": " +
                              outcome.problem + ".";
    return Step::kError;
  }
  entry.headerOffset = pos;
  entry.dataOffset = pos + entry.headerSize;
  DecodeEntryPath(entry);
  s.previousEntry = entry.path;
  // The next header follows this entry's packed data: a header at 100 of size 40 with 500 packed
  // bytes puts the next one at 640.
  s.position = entry.dataOffset + entry.packedSize;
  if (s.position < entry.dataOffset) s.position = UINT64_MAX;  // absurd size: truncated next time
  return Step::kEntry;
}

std::uint64_t ArchiveReader::archiveStart() const { return state_->start; }
std::uint64_t ArchiveReader::endOffset() const { return state_->end; }

std::unique_ptr<ByteSource> ArchiveReader::OpenData(const Entry& entry) const {
  return std::make_unique<FileRangeSource>(state_->file, entry.dataOffset, entry.packedSize);
}

}  // namespace lha
