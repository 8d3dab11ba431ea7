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
// Files up to this size may be packed ahead, in memory, as long as the
// files packed ahead and not yet written hold no more than kHeldAhead.
constexpr std::uint64_t kLargestAhead = std::uint64_t{1} << 20;
constexpr std::uint64_t kHeldAhead = std::uint64_t{4} << 20;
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

// Packs into memory, to be written when the file's turn comes. Stops when
// `stop` is set; on the command's thread, also when the run is cancelled.
class MemoryTarget : public PackTarget {
 public:
  struct Stopped {};
  MemoryTarget(const std::atomic<bool>& stop, bool onCommandThread)
      : stop_(stop), onCommandThread_(onCommandThread) {}
  void Append(const std::uint8_t* data, std::size_t size) override {
    if (stop_.load(std::memory_order_relaxed)) throw Stopped{};
    bytes.insert(bytes.end(), data, data + size);
  }
  std::uint64_t size() const override { return bytes.size(); }
  void TruncateTo(std::uint64_t offset) override { bytes.resize(offset); }
  // The bytes are told when the file's turn comes; the caller still hears
  // from the run, so that a cancel acts now.
  void Advance(std::uint64_t) override {
    if (stop_.load(std::memory_order_relaxed)) throw Stopped{};
    if (onCommandThread_) AdvanceOrCancel(0);
  }
  void Rewind(std::uint64_t) override {}

  std::vector<std::uint8_t> bytes;

 private:
  const std::atomic<bool>& stop_;
  bool onCommandThread_;
};

}  // namespace

struct PackedAhead {
  std::optional<DataResult> data;  // nullopt: store the file
  std::vector<std::uint8_t> bytes;
  std::exception_ptr failure;  // thrown when the file's turn comes
};

struct FilePrepacker::Job {
  enum class State { kWaiting, kPacking, kPacked, kOwnTurn };
  std::string sourcePath;
  std::uint64_t size = 0;
  State state = State::kWaiting;
  std::unique_ptr<PackedAhead> result;
};

FilePrepacker::FilePrepacker(PackMethod method) : method_(method) {}

FilePrepacker::~FilePrepacker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool FilePrepacker::Suits(const struct stat& info, PackMethod method) {
  return method != PackMethod::kStored && info.st_size > 0 &&
         static_cast<std::uint64_t>(info.st_size) <= kLargestAhead;
}

void FilePrepacker::Plan(const std::vector<std::pair<std::string, std::uint64_t>>& files) {
  for (const auto& [path, size] : files) {
    jobs_.push_back(std::make_unique<Job>());
    jobs_.back()->sourcePath = path;
    jobs_.back()->size = size;
  }
  if (jobs_.size() > 1) thread_ = std::thread([this] { Run(); });
}

// Packs `job` into memory, with the lock released.
void FilePrepacker::Pack(Job& job, bool onCommandThread) {
  auto result = std::make_unique<PackedAhead>();
  try {
    SourceFile source(job.sourcePath);
    MemoryTarget target(stop_, onCommandThread);
    result->data = TryPack(source, method_, job.size, target);
    result->bytes = std::move(target.bytes);
  } catch (const MemoryTarget::Stopped&) {
  } catch (const WriteFailure& failure) {
    if (failure.code() == kUnlhaCancelled) throw;
    result->failure = std::current_exception();
  } catch (...) {
    result->failure = std::current_exception();
  }
  std::lock_guard lock(mutex_);
  job.result = std::move(result);
  job.state = Job::State::kPacked;
  changed_.notify_all();
}

// The next file nobody has begun, after `from`, if there is memory to hold
// it; marked as begun.
FilePrepacker::Job* FilePrepacker::NextToPack(std::size_t from) {
  for (std::size_t i = from; i < jobs_.size(); ++i) {
    Job& job = *jobs_[i];
    if (job.state != Job::State::kWaiting) continue;
    if (held_ != 0 && held_ + job.size > kHeldAhead) return nullptr;
    job.state = Job::State::kPacking;
    held_ += job.size;
    return &job;
  }
  return nullptr;
}

void FilePrepacker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    Job* job = nullptr;
    changed_.wait(lock, [&] { return stop_ || (job = NextToPack(turn_)) != nullptr || Done(); });
    if (!job) return;
    lock.unlock();
    Pack(*job, /*onCommandThread=*/false);
    lock.lock();
  }
}

bool FilePrepacker::Done() const {
  for (std::size_t i = turn_; i < jobs_.size(); ++i) {
    if (jobs_[i]->state == Job::State::kWaiting) return false;
  }
  return true;
}

std::unique_ptr<PackedAhead> FilePrepacker::Take(const std::string& sourcePath) {
  std::unique_lock lock(mutex_);
  while (turn_ < jobs_.size() && jobs_[turn_]->sourcePath != sourcePath) ++turn_;
  if (turn_ == jobs_.size()) return nullptr;
  Job& job = *jobs_[turn_++];
  changed_.notify_all();
  if (job.state == Job::State::kWaiting) {
    job.state = Job::State::kOwnTurn;  // the caller packs it
    return nullptr;
  }
  // While the other thread packs this file, pack the next ones here.
  while (job.state != Job::State::kPacked) {
    if (Job* next = NextToPack(turn_)) {
      lock.unlock();
      Pack(*next, /*onCommandThread=*/true);
      lock.lock();
    } else {
      changed_.wait(lock);
    }
  }
  held_ -= job.size;
  changed_.notify_all();
  return std::move(job.result);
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
