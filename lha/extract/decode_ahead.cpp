#include "lha/extract/decode_ahead.h"

#include <exception>

#include "lha/read/entry_data.h"

namespace lha {
namespace {

// Larger entries gain little from overlapping one file's system calls, and
// would hold more memory while waiting.
constexpr std::uint64_t kSmallEntry = std::uint64_t{1} << 20;
// What the worker may hold decoded and not yet taken.
constexpr std::uint64_t kBudget = std::uint64_t{8} << 20;
// A thread costs tens of microseconds to start; a handful of files less.
constexpr std::size_t kFewestToShare = 8;

class MemorySink : public EntrySink {
 public:
  explicit MemorySink(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
  bool Write(const std::uint8_t* data, std::size_t size, std::string&) override {
    bytes_.insert(bytes_.end(), data, data + size);
    return true;
  }
  bool Restart(std::string&) override {
    bytes_.clear();
    return true;
  }

 private:
  std::vector<std::uint8_t>& bytes_;
};

}  // namespace

DecodeAhead::DecodeAhead(const ArchiveReader& reader, const std::vector<Entry>& entries,
                         const std::vector<bool>& asFile)
    : reader_(reader), entries_(entries), positionOf_(entries.size(), -1) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (!asFile[i] || entries[i].originalSize > kSmallEntry) continue;
    positionOf_[i] = static_cast<int>(order_.size());
    order_.push_back(i);
  }
  if (order_.size() < kFewestToShare) return;
  try {
    worker_ = std::thread([this] { Work(); });
  } catch (const std::exception&) {
    // Out of threads (a process limit): the caller decodes everything.
  }
}

DecodeAhead::~DecodeAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  if (worker_.joinable()) worker_.join();
}

bool DecodeAhead::CanClaim() const {
  return next_ < order_.size() &&
         (buffered_ == 0 || buffered_ + entries_[order_[next_]].originalSize <= kBudget);
}

void DecodeAhead::DecodeNext(std::unique_lock<std::mutex>& lock) {
  const std::size_t place = next_++;
  const Entry& entry = entries_[order_[place]];
  buffered_ += entry.originalSize;
  lock.unlock();

  std::optional<Decoded> decoded;
  try {
    Decoded d;
    d.bytes.reserve(static_cast<std::size_t>(entry.originalSize));
    MemorySink sink(d.bytes);
    d.error = ReadEntryData(reader_, entry, sink);
    decoded = std::move(d);
  } catch (const std::exception&) {
    decoded.reset();  // out of memory: the extracting thread decodes this one itself
  }

  lock.lock();
  done_[place] = std::move(decoded);
  changed_.notify_all();
}

void DecodeAhead::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stop_ || next_ >= order_.size() || CanClaim(); });
    if (stop_ || next_ >= order_.size()) return;
    DecodeNext(lock);
  }
}

std::optional<DecodeAhead::Decoded> DecodeAhead::Take(std::size_t i) {
  if (!worker_.joinable() || positionOf_[i] < 0) return std::nullopt;
  const auto place = static_cast<std::size_t>(positionOf_[i]);
  std::unique_lock<std::mutex> lock(mutex_);
  // What the caller skipped will not be asked for again.
  for (auto it = done_.begin(); it != done_.end() && it->first < place;) {
    buffered_ -= entries_[order_[it->first]].originalSize;
    it = done_.erase(it);
  }
  while (done_.count(place) == 0) {
    if (next_ <= place) {
      // Not claimed yet: the caller decodes it straight into its file, and
      // the worker goes on past it.
      next_ = place + 1;
      changed_.notify_all();
      return std::nullopt;
    }
    // The worker has it in hand: rather than wait, decode one further on.
    if (CanClaim()) {
      DecodeNext(lock);
    } else {
      changed_.wait(lock);
    }
  }
  std::optional<Decoded> decoded = std::move(done_[place]);
  done_.erase(place);
  buffered_ -= entries_[i].originalSize;
  changed_.notify_all();
  return decoded;
}

}  // namespace lha
