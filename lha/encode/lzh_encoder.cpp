#include "lha/encode/lzh_encoder.h"

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <thread>

#include "lha/encode/bit_writer.h"
#include "lha/encode/block_writer.h"
#include "lha/encode/lazy_parser.h"
#include "lha/encode/packable_watch.h"
#include "lha/encode/zeroed_array.h"

namespace lha {
namespace {

// Input is gathered in chunks this big before the window slides, so the
// cost of sliding is paid rarely; smaller inputs get a chunk their size.
constexpr std::size_t kInputChunk = std::size_t{1} << 20;
constexpr std::size_t kSmallestChunk = 4096;  // well over one match of lookahead
// Slack after the data, so match comparison may read whole words.
constexpr std::size_t kReadSlack = 8;
// Blocks of this many codes keep the trees' cost small while still
// following changes in the data (measured: bigger blocks suit text,
// smaller ones binaries; this is the best compromise on both).
constexpr std::size_t kBlockCodes = 12000;
// With OnNoise::kGiveUp: input this long that has not packed any smaller
// is taken for already-compressed data.
constexpr std::uint32_t kGiveUpAfter = 16384;
// Input past the first stretch is cut into stretches that are parsed each
// on its own, after one window of history, so that two threads can parse
// them. Where the cuts fall depends only on the stream position, so the
// output does not depend on the threads' timing, nor on whether there are
// threads at all. Two windows long at least, so history costs at most half
// a stretch more to record; 64 KiB at least, so cuts stay rare.
std::uint32_t StretchLength(std::uint32_t window) {
  return std::max(std::uint32_t{1} << 16, 2 * window);
}
// Stretches parsed or waiting at one time, which bounds the memory.
constexpr std::size_t kStretchesInFlight = 4;

// One stretch for a parse thread: its bytes after up to a window of
// history, then up to kReadSlack bytes of what follows (zeros past the end
// of the input).
struct Stretch {
  std::uint32_t historyFrom = 0;  // stream position of bytes[0]
  std::uint32_t start = 0;        // first position to parse
  std::uint32_t end = 0;          // one past the last
  std::vector<std::uint8_t> bytes;
  std::vector<Token> tokens;
  std::exception_ptr failure;
  int lane = 0;
  bool done = false;  // guarded by the lane's mutex

  const std::uint8_t* At(std::uint32_t pos) const { return bytes.data() + (pos - historyFrom); }
  std::uint32_t Filled() const { return historyFrom + static_cast<std::uint32_t>(bytes.size()); }
};

void ParseStretch(LazyParser& parser, Stretch& s) {
  auto at = [&s](std::uint32_t pos) { return s.At(pos); };
  s.bytes.resize(s.end - s.historyFrom + kReadSlack, 0);
  parser.Prime(at, s.historyFrom, s.start);
  std::uint32_t pos = s.start;
  auto emit = [&s](Token t) {
    s.tokens.push_back(t);
    return true;
  };
  parser.Parse(at, pos, s.end, s.end, emit);
  parser.Close(at, pos, emit);
}

// Parses the stretches given to it, in order, with a match finder of its
// own: at once on the caller's thread, or on a thread of its own. Either
// way the finder sees the same stretches in the same order, so the tokens
// are the same.
class ParseLane {
 public:
  ParseLane(std::uint32_t window, bool threaded) : parser_(window) {
    if (threaded) thread_ = std::thread([this] { Run(); });
  }
  ~ParseLane() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  void Give(Stretch* s) {
    if (!thread_.joinable()) {
      ParseOne(s);
      s->done = true;
      return;
    }
    {
      std::lock_guard lock(mutex_);
      queue_.push_back(s);
    }
    wake_.notify_all();
  }

  bool IsDone(const Stretch* s) {
    std::lock_guard lock(mutex_);
    return s->done;
  }

  // Waits for `s`, the oldest stretch not yet taken back; parses it on the
  // caller's thread if the lane's thread has not begun it (a busy machine
  // may not have run that thread at all).
  void Finish(Stretch* s) {
    std::unique_lock lock(mutex_);
    if (s->done) return;
    if (!running_ && !queue_.empty() && queue_.front() == s) {
      ParseFront(lock);
      return;
    }
    wake_.wait(lock, [s] { return s->done; });
  }

 private:
  void ParseOne(Stretch* s) {
    try {
      ParseStretch(parser_, *s);
    } catch (...) {
      s->failure = std::current_exception();
    }
  }

  void Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || (!running_ && !queue_.empty()); });
      if (stop_) return;
      ParseFront(lock);
    }
  }

  // Parses the queue's oldest stretch with the lock released, whichever
  // thread gets to it first.
  void ParseFront(std::unique_lock<std::mutex>& lock) {
    Stretch* s = queue_.front();
    queue_.pop_front();
    running_ = true;
    lock.unlock();
    ParseOne(s);
    lock.lock();
    running_ = false;
    s->done = true;
    wake_.notify_all();
  }

  LazyParser parser_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Stretch*> queue_;
  bool running_ = false;  // the parser is in use
  bool stop_ = false;
  std::thread thread_;  // last: starts once the rest is ready
};

// Two lanes, so two cores parse at once: the encoder's own thread parses
// the even stretches as they fill, a second thread the odd ones.
constexpr int kLanes = 2;

}  // namespace

class LzhEncoder::Impl {
 private:
  struct BufferView {
    const Impl* impl;
    const std::uint8_t* operator()(std::uint32_t pos) const { return impl->At(pos); }
  };
  struct Pusher {
    Impl* impl;
    bool operator()(Token t) const {
      impl->Push(t);
      return !impl->watch_;  // stop once packing is given up
    }
  };

 public:
  Impl(PackMethod method, PackedSink& sink, std::uint64_t expectedSize, OnNoise onNoise,
       ParseThreads threads)
      : sink_(sink),
        mayGiveUp_(onNoise == OnNoise::kGiveUp),
        threaded_(threads == ParseThreads::kTwo),
        window_(std::uint32_t{1} << DictionaryBits(method)),
        positions_{DictionaryBits(method) + 1, DictionaryBits(method) >= 15 ? 5 : 4},
        stretch_(StretchLength(window_)),
        parser_(window_),
        buffer_(window_ + std::clamp<std::uint64_t>(expectedSize, kSmallestChunk, kInputChunk) +
                kReadSlack) {
    tokens_.reserve(kBlockCodes);
  }

  void Write(const std::uint8_t* data, std::size_t size) {
    if (!lanes_.empty()) return Feed(data, size);
    const std::size_t capacity = buffer_.size() - kReadSlack;
    while (size > 0) {
      if (filled_ == capacity) {
        Compress(/*final=*/false);
        if (!lanes_.empty()) return Feed(data, size);
        Slide();
      }
      const std::size_t take = std::min(size, capacity - filled_);
      std::memcpy(buffer_.data() + filled_, data, take);
      filled_ += take;
      data += take;
      size -= take;
    }
  }

  void Finish() {
    if (lanes_.empty()) {
      // Hashes read a few bytes past the end; they must not see whatever an
      // earlier chunk left there.
      std::memset(buffer_.data() + filled_, 0, kReadSlack);
      Compress(/*final=*/true);
      if (watch_) {
        watch_->Finish();
        return;
      }
      if (lanes_.empty()) {
        parser_.Close(BufferAt(), pos_, PushAll());
      }
    }
    if (!lanes_.empty()) FinishStretches();
    if (!tokens_.empty()) FlushBlock();
    bits_.FlushToByte();
    HandOnPacked();
  }

  std::uint64_t packedSize() const { return packedTotal_ + bits_.bytes().size(); }

  PackOutcome outcome() const {
    if (!watch_) return PackOutcome::kPacked;
    return watch_->sawPackable() ? PackOutcome::kGaveUpTooSoon : PackOutcome::kGaveUp;
  }

 private:
  const std::uint8_t* At(std::uint32_t pos) const { return buffer_.data() + (pos - base_); }
  BufferView BufferAt() const { return {this}; }
  Pusher PushAll() { return {this}; }
  std::uint32_t End() const { return base_ + static_cast<std::uint32_t>(filled_); }

  // Keeps one window of history before the cursor, drops the rest.
  void Slide() {
    const std::uint32_t keepFrom = pos_ - std::min(pos_ - base_, window_);
    const std::size_t drop = keepFrom - base_;
    std::memmove(buffer_.data(), buffer_.data() + drop, filled_ - drop);
    filled_ -= drop;
    base_ = keepFrom;
  }

  // The first stretch, on this thread: parses what the buffer holds,
  // keeping a full match of lookahead and the bytes hashes read past it
  // unless `final`. Once it reaches its end, the rest goes to the lanes.
  void Compress(bool final) {
    constexpr std::uint32_t kKeep = kMaxMatch + kReadSlack;
    const std::uint32_t end = End();
    const std::uint32_t lookaheadStop = final ? end : (end > kKeep ? end - kKeep : 0);
    if (!watch_) {
      const std::uint32_t limit = std::min(end, stretch_);
      const bool wholeStretch = final || end >= stretch_ + kReadSlack;
      const std::uint32_t stop = wholeStretch ? limit : std::min(limit, lookaheadStop);
      if (pos_ < stop) parser_.Parse(BufferAt(), pos_, stop, limit, PushAll());
      if (!watch_ && pos_ == stretch_ && end > stretch_) {
        SwitchToStretches();
        return;
      }
    }
    if (watch_) {
      for (; pos_ < std::max(pos_, lookaheadStop); ++pos_) watch_->Look(pos_, At(pos_));
    }
  }

  void SwitchToStretches() {
    parser_.Close(BufferAt(), pos_, PushAll());
    for (int i = 0; i < kLanes; ++i) {
      lanes_.push_back(std::make_unique<ParseLane>(window_, threaded_ && i % 2 == 1));
    }
    filling_ = std::make_unique<Stretch>();
    filling_->historyFrom = stretch_ - std::min(window_, stretch_);
    filling_->start = stretch_;
    filling_->end = 2 * stretch_;
    filling_->bytes.assign(At(filling_->historyFrom), At(stretch_));
    Feed(At(stretch_), End() - stretch_);
  }

  // Fills stretches; each goes to a lane once the kReadSlack bytes after it
  // are there too.
  void Feed(const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
      Stretch& f = *filling_;
      const std::size_t take = std::min<std::size_t>(size, f.end + kReadSlack - f.Filled());
      f.bytes.insert(f.bytes.end(), data, data + take);
      data += take;
      size -= take;
      if (f.Filled() == f.end + kReadSlack) StartNextStretch();
    }
  }

  void StartNextStretch() {
    std::unique_ptr<Stretch> next = std::make_unique<Stretch>();
    const Stretch& f = *filling_;
    next->historyFrom = f.end - window_;
    next->start = f.end;
    next->end = f.end + stretch_;
    next->bytes.reserve(window_ + stretch_ + kReadSlack);
    next->bytes.assign(f.At(next->historyFrom), f.At(f.Filled()));
    Dispatch(std::move(filling_));
    filling_ = std::move(next);
  }

  void Dispatch(std::unique_ptr<Stretch> s) {
    s->bytes.reserve(s->end - s->historyFrom + kReadSlack);
    Stretch* given = s.get();
    given->lane = static_cast<int>(stretchesGiven_++ % kLanes);
    inFlight_.push_back(std::move(s));
    lanes_[given->lane]->Give(given);
    CodeParsed(/*all=*/false);
  }

  // Codes the parsed stretches at the front, in order; waits for the
  // oldest when too many are out, or for all of them.
  void CodeParsed(bool all) {
    while (!inFlight_.empty()) {
      Stretch* front = inFlight_.front().get();
      ParseLane& lane = *lanes_[front->lane];
      if (!all && inFlight_.size() < kStretchesInFlight && !lane.IsDone(front)) return;
      lane.Finish(front);
      if (front->failure) std::rethrow_exception(front->failure);
      for (const Token& t : front->tokens) Push(t);
      inFlight_.pop_front();
    }
  }

  void FinishStretches() {
    Stretch& f = *filling_;
    if (f.Filled() > f.end) {
      // The input ends within the bytes read past this stretch.
      const std::uint32_t last = f.Filled();
      StartNextStretch();
      filling_->end = last;
    } else {
      f.end = f.Filled();
    }
    if (filling_->end > filling_->start) Dispatch(std::move(filling_));
    filling_.reset();
    CodeParsed(/*all=*/true);
  }

  void Push(Token token) {
    tokens_.push_back(token);
    if (tokens_.size() == kBlockCodes) FlushBlock();
  }

  void FlushBlock() {
    WriteBlock(tokens_, positions_, bits_);
    tokens_.clear();
    HandOnPacked();
    if (mayGiveUp_ && lanes_.empty() && pos_ >= kGiveUpAfter && packedSize() >= pos_) {
      watch_.emplace(window_);
    }
  }

  void HandOnPacked() {
    const std::span<const std::uint8_t> packed = bits_.bytes();
    if (packed.empty()) return;
    sink_.Write(packed.data(), packed.size());
    packedTotal_ += packed.size();
    bits_.TakeBytes();
  }

  PackedSink& sink_;
  const bool mayGiveUp_;
  const bool threaded_;
  const std::uint32_t window_;
  const PositionCoding positions_;
  const std::uint32_t stretch_;

  // The first stretch.
  LazyParser parser_;
  ZeroedArray<std::uint8_t> buffer_;
  std::size_t filled_ = 0;
  std::uint32_t base_ = 0;  // stream position of buffer_[0]
  std::uint32_t pos_ = 0;   // next position to encode

  // The stretches after it. The lanes go first when the encoder goes, so no
  // thread outlives the stretches it reads.
  std::unique_ptr<Stretch> filling_;
  std::deque<std::unique_ptr<Stretch>> inFlight_;
  std::uint64_t stretchesGiven_ = 0;
  std::vector<std::unique_ptr<ParseLane>> lanes_;

  std::vector<Token> tokens_;
  BitWriter bits_;
  std::uint64_t packedTotal_ = 0;

  std::optional<PackableWatch> watch_;  // engaged once packing is given up
};

LzhEncoder::LzhEncoder(PackMethod method, PackedSink& sink, std::uint64_t expectedSize,
                       OnNoise onNoise, ParseThreads threads)
    : impl_(std::make_unique<Impl>(method, sink, expectedSize, onNoise, threads)) {}
LzhEncoder::~LzhEncoder() = default;
void LzhEncoder::Write(const std::uint8_t* data, std::size_t size) { impl_->Write(data, size); }
void LzhEncoder::Finish() { impl_->Finish(); }
std::uint64_t LzhEncoder::packedSize() const { return impl_->packedSize(); }
PackOutcome LzhEncoder::outcome() const { return impl_->outcome(); }

namespace {
class VectorSink : public PackedSink {
 public:
  explicit VectorSink(std::vector<std::uint8_t>& out) : out_(out) {}
  void Write(const std::uint8_t* data, std::size_t size) override {
    out_.insert(out_.end(), data, data + size);
  }

 private:
  std::vector<std::uint8_t>& out_;
};
}  // namespace

std::vector<std::uint8_t> PackBuffer(PackMethod method, std::span<const std::uint8_t> plain) {
  std::vector<std::uint8_t> out;
  VectorSink sink(out);
  LzhEncoder encoder(method, sink, plain.size());
  encoder.Write(plain.data(), plain.size());
  encoder.Finish();
  return out;
}

}  // namespace lha
