#include "lha/encode/lzh_encoder.h"

#include <algorithm>
#include <cstring>
#include <future>

#include "lha/encode/bit_writer.h"
#include "lha/encode/block_writer.h"
#include "lha/encode/match_finder.h"
#include "lha/encode/zeroed_array.h"

namespace lha {
namespace {

// Input is gathered in chunks this big before the window slides, so the
// cost of sliding is paid rarely; smaller inputs get a chunk their size.
constexpr std::size_t kInputChunk = std::size_t{1} << 20;
// The stream is parsed in segments of this many bytes, and no match
// crosses from one into the next (a few bytes lost per segment). A segment
// can then be parsed by a match finder that has seen only the window before
// it, with the same result, so while one thread parses the first half of a
// chunk another parses the second: the parse is nine tenths of the packing
// time. The output does not depend on which thread parsed what, nor on how
// the input arrived.
constexpr std::uint32_t kSegment = 128 * 1024;
constexpr std::size_t kSmallestChunk = 4096;  // well over one match of lookahead
// Slack after the data, so match comparison may read whole words.
constexpr std::size_t kReadSlack = 8;
// Blocks of this many codes keep the trees' cost small while still
// following changes in the data (measured: bigger blocks suit text,
// smaller ones binaries; this is the best compromise on both).
constexpr std::size_t kBlockCodes = 12000;
// A three-byte match this far back costs more bits than three literals.
constexpr std::uint32_t kTooFarForThree = 8192;
// Once the pending match is this long, don't look for a longer one at the
// next byte.
constexpr int kMaxLazy = 128;
constexpr SearchEffort kEffort{/*maxChain=*/256, /*goodLength=*/32, /*niceLength=*/kMaxMatch};

}  // namespace

class LzhEncoder::Impl {
 public:
  Impl(PackMethod method, PackedSink& sink, std::uint64_t expectedSize)
      : sink_(sink),
        window_(std::uint32_t{1} << DictionaryBits(method)),
        positions_{DictionaryBits(method) + 1, DictionaryBits(method) >= 15 ? 5 : 4},
        first_(window_),
        buffer_(window_ + std::clamp<std::uint64_t>(expectedSize, kSmallestChunk, kInputChunk) +
                kReadSlack),
        bits_(packed_) {
    tokens_.reserve(kBlockCodes);
  }

  void Write(const std::uint8_t* data, std::size_t size) {
    const std::size_t capacity = buffer_.size() - kReadSlack;
    while (size > 0) {
      if (filled_ == capacity) {
        Compress(/*final=*/false);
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
    Compress(/*final=*/true);
    if (!tokens_.empty()) FlushBlock();
    bits_.FlushToByte();
    HandOnPacked();
  }

  std::uint64_t packedSize() const { return packedTotal_ + packed_.size(); }

 private:
  const std::uint8_t* At(std::uint32_t pos) const { return buffer_.data() + (pos - base_); }
  std::uint32_t End() const { return base_ + static_cast<std::uint32_t>(filled_); }

  // Keeps one window of history before the cursor, drops the rest.
  void Slide() {
    const std::uint32_t keepFrom = pos_ - std::min(pos_ - base_, window_);
    const std::size_t drop = keepFrom - base_;
    std::memmove(buffer_.data(), buffer_.data() + drop, filled_ - drop);
    filled_ -= drop;
    base_ = keepFrom;
  }

  // A match finder, and the stream position before which it has seen every
  // position a match may start at.
  struct Lane {
    explicit Lane(std::uint32_t window) : finder(window) {}
    MatchFinder finder;
    std::uint32_t inserted = 0;
  };

  // Where the parse of a run stopped: a match found at pos - 1 waiting for
  // the lazy check, and whether the byte at pos - 1 is still unsent.
  struct ParseState {
    int pendingLength = 0;
    std::uint32_t pendingDistance = 0;
    bool literalPending = false;
  };

  static std::uint32_t SegmentStart(std::uint32_t pos) { return pos - pos % kSegment; }

  // Parses what is buffered after pos_. Whole segments in the middle of the
  // chunk go to a second thread while this one parses the ones before.
  void Compress(bool final) {
    const std::uint32_t end = End();
    const std::uint32_t last = SegmentStart(end);  // the second thread stops here
    if (last > pos_ && last - pos_ >= 2 * kSegment) {
      if (!second_) second_ = std::make_unique<Lane>(window_);
      const std::uint32_t middle = SegmentStart(pos_ + (last - pos_) / 2 + kSegment / 2);
      secondTokens_.clear();
      // The future's destructor waits for the thread, also when this thread
      // throws (a sink that stops the packing, or no memory).
      std::future<void> second = std::async(std::launch::async, [this, middle, last] {
        ParseState state;
        Parse(*second_, state, middle, last, /*final=*/true,
              [this](Token t) { secondTokens_.push_back(t); });
      });
      Parse(first_, state_, pos_, middle, /*final=*/true, [this](Token t) { Push(t); });
      second.get();
      for (const Token t : secondTokens_) Push(t);
      pos_ = last;
    }
    pos_ = Parse(first_, state_, pos_, end, final, [this](Token t) { Push(t); });
  }

  // Records positions [from, pos) that `lane` has not seen, up to a window
  // back: the history a run starting at `pos` matches against.
  void Prime(Lane& lane, std::uint32_t pos) const {
    const std::uint32_t history = std::min(pos - base_, window_);
    for (std::uint32_t q = std::max(lane.inserted, pos - history); q < pos; ++q) {
      lane.finder.Insert(q, At(q));
    }
    lane.inserted = pos;
  }

  // Lazy matching from `pos` towards `to`: a match found at one position is
  // emitted only if the next position does not start a longer one. Unless
  // `final` (or `to` ends a segment) it stops a full match short of `to`,
  // keeping its state for the next run. Returns where it stopped. Reads the
  // buffer and writes only `lane`, `state` and what `emit` touches, so two
  // runs on different lanes may go at once.
  template <typename Emit>
  std::uint32_t Parse(Lane& lane, ParseState& state, std::uint32_t pos, std::uint32_t to,
                      bool final, Emit emit) const {
    MatchFinder& finder = lane.finder;
    while (pos < to) {
      const std::uint64_t segmentEnd = std::uint64_t{SegmentStart(pos)} + kSegment;
      const std::uint32_t end = static_cast<std::uint32_t>(std::min<std::uint64_t>(segmentEnd, to));
      const std::uint32_t avail = end - pos;
      if (!final && end != segmentEnd && avail <= kMaxMatch) break;  // keep a match of lookahead
      if (lane.inserted != pos) Prime(lane, pos);
      const std::uint8_t* cur = At(pos);
      const int maxLength = static_cast<int>(std::min<std::uint32_t>(kMaxMatch, avail));
      Match found;
      if (avail >= kMinMatch) {
        const Candidates candidates = finder.Insert(pos, cur);
        if (state.pendingLength < kMaxLazy && (candidates.chain != 0 || candidates.nearest3 != 0)) {
          found = finder.Longest(cur, pos, candidates, maxLength,
                                 std::max(state.pendingLength, kMinMatch - 1), kEffort);
          if (found.length == kMinMatch && found.distance > kTooFarForThree) found = {};
        }
      }
      if (state.pendingLength >= kMinMatch && found.length <= state.pendingLength) {
        emit(Token{static_cast<std::uint16_t>(state.pendingLength + 256 - kMinMatch),
                   static_cast<std::uint16_t>(state.pendingDistance - 1)});
        const std::uint32_t matchEnd = pos - 1 + state.pendingLength;
        for (std::uint32_t q = pos + 1; q < matchEnd; ++q) {
          if (end - q >= kMinMatch) finder.Insert(q, At(q));
        }
        pos = matchEnd;
        state.pendingLength = 0;
        state.literalPending = false;
      } else {
        if (state.literalPending) emit(Token{cur[-1], 0});
        state.literalPending = true;
        state.pendingLength = found.length;
        state.pendingDistance = found.distance;
        ++pos;
      }
      lane.inserted = pos;
      // A pending match always ends by `end`, so only a literal can be left.
      if (pos == end && (end == segmentEnd || final)) {
        if (state.literalPending) emit(Token{At(pos)[-1], 0});
        state = ParseState{};
        // The last positions of a segment had too few bytes after them to
        // start a match in it; they may start one in the next.
        lane.inserted = pos - std::min<std::uint32_t>(pos, kMinMatch - 1);
      }
    }
    return pos;
  }

  void Push(Token token) {
    tokens_.push_back(token);
    if (tokens_.size() == kBlockCodes) FlushBlock();
  }

  void FlushBlock() {
    WriteBlock(tokens_, positions_, bits_);
    tokens_.clear();
    HandOnPacked();
  }

  void HandOnPacked() {
    if (packed_.empty()) return;
    sink_.Write(packed_.data(), packed_.size());
    packedTotal_ += packed_.size();
    packed_.clear();
  }

  PackedSink& sink_;
  const std::uint32_t window_;
  const PositionCoding positions_;
  Lane first_;
  std::unique_ptr<Lane> second_;  // made for the first chunk big enough to split
  std::vector<Token> secondTokens_;
  ParseState state_;  // of the parse on this thread, between chunks
  ZeroedArray<std::uint8_t> buffer_;
  std::size_t filled_ = 0;
  std::uint32_t base_ = 0;  // stream position of buffer_[0]
  std::uint32_t pos_ = 0;   // next position to encode

  std::vector<Token> tokens_;
  std::vector<std::uint8_t> packed_;
  BitWriter bits_;
  std::uint64_t packedTotal_ = 0;
};

LzhEncoder::LzhEncoder(PackMethod method, PackedSink& sink, std::uint64_t expectedSize)
    : impl_(std::make_unique<Impl>(method, sink, expectedSize)) {}
LzhEncoder::~LzhEncoder() = default;
void LzhEncoder::Write(const std::uint8_t* data, std::size_t size) { impl_->Write(data, size); }
void LzhEncoder::Finish() { impl_->Finish(); }
std::uint64_t LzhEncoder::packedSize() const { return impl_->packedSize(); }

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
