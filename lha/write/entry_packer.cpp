#include "lha/write/entry_packer.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <thread>
#include <vector>

#include "lha/encode/lzh_encoder.h"
#include "lha/format/crc16.h"
#include "lha/progress.h"
#include "lha/result.h"
#include "lha/write/level2_header.h"
#include "lha/write/write_failure.h"

namespace lha {
namespace {

constexpr std::size_t kReadChunk = std::size_t{1} << 20;
// Files up to this size may be packed ahead, in memory.
constexpr std::uint64_t kLargestAhead = std::uint64_t{1} << 20;
// Sizes live in 32-bit header fields.
constexpr std::uint64_t kLargestEntry = 0xFFFFFFFFu;

std::uint32_t UnixTime(const struct stat& info) {
  if (info.st_mtime < 0) return 0;
  if (info.st_mtime > 0xFFFFFFFF) return 0xFFFFFFFF;
  return static_cast<std::uint32_t>(info.st_mtime);
}

NewHeader HeaderFor(const struct stat& info, const StoredPath& stored, std::string_view methodId) {
  NewHeader h;
  h.methodId = methodId;
  h.modified = UnixTime(info);
  h.unixMode = static_cast<std::uint16_t>(info.st_mode);
  h.directory = stored.directory;
  h.name = stored.name;
  h.codePage = stored.codePage;
  return h;
}

std::vector<std::uint8_t> Build(const NewHeader& h) {
  auto bytes = BuildLevel2Header(h);
  if (!bytes) throw WriteFailure(kUnlhaBadCommand, "The name is too long to store.");
  return *bytes;
}

class SourceFile {
 public:
  explicit SourceFile(const std::string& path)
      : path_(path), fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    if (fd_ < 0) Fail();
  }
  ~SourceFile() {
    if (fd_ >= 0) close(fd_);
  }
  std::size_t Read(std::uint8_t* buf, std::size_t n) {
    for (;;) {
      const ssize_t got = read(fd_, buf, n);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) Fail();
    }
  }
  void Rewind() {
    if (lseek(fd_, 0, SEEK_SET) != 0) Fail();
  }

 private:
  [[noreturn]] void Fail() {
    throw WriteFailure(kUnlhaReadFailed,
                       "Cannot read \"" + path_ + "\": " + std::strerror(errno) + ".");
  }
  std::string path_;
  int fd_;
};

struct DataResult {
  std::uint64_t plainSize = 0;
  std::uint16_t crc = 0;
};

// Where packed data goes, and who hears of progress: the new archive and
// the command's progress on the command's thread, or memory on the thread
// that packs a file ahead.
class PackTarget {
 public:
  virtual ~PackTarget() = default;
  virtual void Append(const std::uint8_t* data, std::size_t size) = 0;
  virtual std::uint64_t size() const = 0;
  virtual void TruncateTo(std::uint64_t offset) = 0;
  // `bytes` more plain bytes are done; throws to stop.
  virtual void Advance(std::uint64_t bytes) = 0;
  // `bytes` plain bytes will be read again.
  virtual void Rewind(std::uint64_t bytes) = 0;
};

// Unwinds into the rewrite's cleanup, which discards the new archive.
void AdvanceOrCancel(std::uint64_t bytes) {
  if (!ProgressAdvance(bytes)) throw WriteFailure(kUnlhaCancelled, std::string(kCancelledSentence));
}

class ArchiveTarget : public PackTarget {
 public:
  explicit ArchiveTarget(ArchiveRewrite& out) : out_(out) {}
  void Append(const std::uint8_t* data, std::size_t size) override { out_.Append(data, size); }
  std::uint64_t size() const override { return out_.size(); }
  void TruncateTo(std::uint64_t offset) override { out_.TruncateTo(offset); }
  void Advance(std::uint64_t bytes) override { AdvanceOrCancel(bytes); }
  void Rewind(std::uint64_t bytes) override { ProgressRewind(bytes); }

 private:
  ArchiveRewrite& out_;
};

// Packed bytes go straight to the target; packing stops as soon as it can
// no longer come out smaller than the file. The encoder writes from deep
// inside its block loop with no way to return a stop, so the sink throws
// and TryPack, one frame up, catches it and stores the file instead.
class BudgetSink : public PackedSink {
 public:
  struct NotSmaller {};
  BudgetSink(PackTarget& out, std::uint64_t budget) : out_(out), budget_(budget) {}
  void Write(const std::uint8_t* data, std::size_t size) override {
    written_ += size;
    if (written_ >= budget_) throw NotSmaller{};
    out_.Append(data, size);
  }

 private:
  PackTarget& out_;
  std::uint64_t budget_;
  std::uint64_t written_ = 0;
};

// Reads in pieces of at most kReadChunk, and no bigger than a small file
// needs (plus one byte, to see its end in one read).
std::vector<std::uint8_t> ReadBuffer(std::uint64_t expectedSize) {
  return std::vector<std::uint8_t>(
      static_cast<std::size_t>(std::min<std::uint64_t>(expectedSize + 1, kReadChunk)));
}

DataResult CopyStored(SourceFile& source, std::uint64_t expectedSize, ArchiveRewrite& out) {
  DataResult result;
  std::vector<std::uint8_t> chunk = ReadBuffer(expectedSize);
  while (std::size_t n = source.Read(chunk.data(), chunk.size())) {
    result.crc = Crc16(result.crc, chunk.data(), n);
    result.plainSize += n;
    if (result.plainSize > kLargestEntry) break;
    out.Append(chunk.data(), n);
    AdvanceOrCancel(n);
  }
  return result;
}

// nullopt when the packed form would not be smaller. With OnNoise::kGiveUp
// the encoder may find that out early; when it gave up too soon, the file
// is packed again in full.
std::optional<DataResult> TryPack(SourceFile& source, PackMethod method, std::uint64_t expectedSize,
                                  PackTarget& out, OnNoise onNoise = OnNoise::kGiveUp) {
  const std::uint64_t dataAt = out.size();
  BudgetSink sink(out, expectedSize);
  // A file small enough to be packed ahead is parsed on one thread: the
  // other one is packing the next file.
  const ParseThreads threads =
      expectedSize <= kLargestAhead ? ParseThreads::kOne : ParseThreads::kTwo;
  LzhEncoder encoder(method, sink, expectedSize, onNoise, threads);
  DataResult result;
  std::vector<std::uint8_t> chunk = ReadBuffer(expectedSize);
  try {
    while (std::size_t n = source.Read(chunk.data(), chunk.size())) {
      result.crc = Crc16(result.crc, chunk.data(), n);
      result.plainSize += n;
      if (result.plainSize > kLargestEntry) return result;
      encoder.Write(chunk.data(), n);
      out.Advance(n);
    }
    encoder.Finish();
  } catch (const BudgetSink::NotSmaller&) {
    out.Rewind(result.plainSize);  // the file is read again, stored
    return std::nullopt;
  }
  switch (encoder.outcome()) {
    case PackOutcome::kPacked:
      break;
    case PackOutcome::kGaveUp:
      out.Rewind(result.plainSize);
      return std::nullopt;
    case PackOutcome::kGaveUpTooSoon:
      out.Rewind(result.plainSize);
      out.TruncateTo(dataAt);
      source.Rewind();
      return TryPack(source, method, expectedSize, out, OnNoise::kKeepPacking);
  }
  // The file may have grown while it was read; the budget was its old size.
  if (encoder.packedSize() >= result.plainSize) return std::nullopt;
  return result;
}

// Packs into memory on the thread that packs ahead; stops when asked.
class MemoryTarget : public PackTarget {
 public:
  struct Stopped {};
  explicit MemoryTarget(const std::atomic<bool>& stop) : stop_(stop) {}
  void Append(const std::uint8_t* data, std::size_t size) override {
    if (stop_.load(std::memory_order_relaxed)) throw Stopped{};
    bytes.insert(bytes.end(), data, data + size);
  }
  std::uint64_t size() const override { return bytes.size(); }
  void TruncateTo(std::uint64_t offset) override { bytes.resize(offset); }
  void Advance(std::uint64_t) override {
    if (stop_.load(std::memory_order_relaxed)) throw Stopped{};
  }
  void Rewind(std::uint64_t) override {}

  std::vector<std::uint8_t> bytes;

 private:
  const std::atomic<bool>& stop_;
};

}  // namespace

struct PackedAhead {
  std::string sourcePath;
  std::optional<DataResult> data;  // nullopt: store the file
  std::vector<std::uint8_t> bytes;
  std::exception_ptr failure;  // thrown when the file's turn comes
};

FilePrepacker::FilePrepacker(PackMethod method) : method_(method) {}

FilePrepacker::~FilePrepacker() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

bool FilePrepacker::Suits(const struct stat& info, PackMethod method) {
  return method != PackMethod::kStored && info.st_size > 0 &&
         static_cast<std::uint64_t>(info.st_size) <= kLargestAhead;
}

void FilePrepacker::Start(const std::string& sourcePath, std::uint64_t size) {
  if (thread_.joinable()) thread_.join();
  ahead_ = std::make_unique<PackedAhead>();
  ahead_->sourcePath = sourcePath;
  thread_ = std::thread([this, size, job = ahead_.get()] {
    try {
      SourceFile source(job->sourcePath);
      MemoryTarget target(stop_);
      job->data = TryPack(source, method_, size, target);
      job->bytes = std::move(target.bytes);
    } catch (const MemoryTarget::Stopped&) {
    } catch (...) {
      job->failure = std::current_exception();
    }
  });
}

std::unique_ptr<PackedAhead> FilePrepacker::Take(const std::string& sourcePath) {
  if (!ahead_ || ahead_->sourcePath != sourcePath) return nullptr;
  thread_.join();
  return std::move(ahead_);
}

void PackFileEntry(const std::string& sourcePath, const struct stat& info, const StoredPath& stored,
                   PackMethod method, ArchiveRewrite& out, FilePrepacker* prepacker) {
  std::unique_ptr<PackedAhead> ahead = prepacker ? prepacker->Take(sourcePath) : nullptr;
  if (ahead && ahead->failure) std::rethrow_exception(ahead->failure);
  std::optional<SourceFile> source;
  if (!ahead) source.emplace(sourcePath);
  ProgressBeginEntry(sourcePath);
  if (static_cast<std::uint64_t>(info.st_size) > kLargestEntry) {
    throw WriteFailure(kUnlhaReadFailed,
                       "\"" + sourcePath + "\" is too large to store (4 GiB or more).");
  }
  // The header's size depends only on the names, so a provisional one
  // reserves the space and the final one is written over it.
  const std::uint64_t headerAt = out.size();
  NewHeader header = HeaderFor(info, stored, PackMethodId(method));
  const auto provisional = Build(header);
  out.Append(provisional.data(), provisional.size());
  const std::uint64_t dataAt = out.size();

  std::optional<DataResult> data;
  if (ahead && ahead->data) {
    out.Append(ahead->bytes.data(), ahead->bytes.size());
    data = ahead->data;
    AdvanceOrCancel(data->plainSize);
  } else if (!ahead && method != PackMethod::kStored && info.st_size > 0) {
    ArchiveTarget target(out);
    data = TryPack(*source, method, static_cast<std::uint64_t>(info.st_size), target);
  }
  if (!data) {
    method = PackMethod::kStored;
    out.TruncateTo(dataAt);
    if (source) {
      source->Rewind();
    } else {
      source.emplace(sourcePath);
    }
    data = CopyStored(*source, static_cast<std::uint64_t>(info.st_size), out);
  }
  if (data->plainSize > kLargestEntry) {
    throw WriteFailure(kUnlhaReadFailed,
                       "\"" + sourcePath + "\" is too large to store (4 GiB or more).");
  }
  header.methodId = PackMethodId(method);
  header.packedSize = static_cast<std::uint32_t>(out.size() - dataAt);
  header.originalSize = static_cast<std::uint32_t>(data->plainSize);
  header.crc = data->crc;
  const auto final = Build(header);
  out.WriteAt(headerAt, final.data(), final.size());
}

void PackFolderEntry(const struct stat& info, const StoredPath& stored, ArchiveRewrite& out) {
  const auto header = Build(HeaderFor(info, stored, "-lhd-"));
  out.Append(header.data(), header.size());
}

void PackSymlinkEntry(const struct stat& info, const StoredPath& storedWithTarget,
                      ArchiveRewrite& out) {
  PackFolderEntry(info, storedWithTarget, out);
}

}  // namespace lha
