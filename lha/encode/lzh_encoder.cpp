#include "lha/encode/lzh_encoder.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "lha/encode/bit_writer.h"
#include "lha/encode/block_writer.h"
#include "lha/encode/match_finder.h"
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
// A three-byte match this far back costs more bits than three literals.
constexpr std::uint32_t kTooFarForThree = 8192;
// Once the pending match is this long, don't look for a longer one at the
// next byte.
constexpr int kMaxLazy = 128;
// With OnNoise::kGiveUp: input this long that has not packed any smaller
// is taken for already-compressed data.
constexpr std::uint32_t kGiveUpAfter = 16384;
constexpr SearchEffort kEffort{/*maxChain=*/256, /*goodLength=*/32, /*niceLength=*/kMaxMatch};

}  // namespace

class LzhEncoder::Impl {
 public:
  Impl(PackMethod method, PackedSink& sink, std::uint64_t expectedSize, OnNoise onNoise)
      : sink_(sink),
        mayGiveUp_(onNoise == OnNoise::kGiveUp),
        window_(std::uint32_t{1} << DictionaryBits(method)),
        positions_{DictionaryBits(method) + 1, DictionaryBits(method) >= 15 ? 5 : 4},
        finder_(window_),
        buffer_(window_ + std::clamp<std::uint64_t>(expectedSize, kSmallestChunk, kInputChunk) +
                kReadSlack) {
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
    // Hashes read a few bytes past the end; they must not see whatever an
    // earlier chunk left there.
    std::memset(buffer_.data() + filled_, 0, kReadSlack);
    Compress(/*final=*/true);
    if (watch_) {
      watch_->Finish();
      return;
    }
    if (literalPending_) EmitLiteral(At(pos_)[-1]);
    literalPending_ = false;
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
  std::uint32_t End() const { return base_ + static_cast<std::uint32_t>(filled_); }

  // Keeps one window of history before the cursor, drops the rest.
  void Slide() {
    const std::uint32_t keepFrom = pos_ - std::min(pos_ - base_, window_);
    const std::size_t drop = keepFrom - base_;
    std::memmove(buffer_.data(), buffer_.data() + drop, filled_ - drop);
    filled_ -= drop;
    base_ = keepFrom;
  }

  // Lazy matching: a match found at one position is emitted only if the
  // next position does not start a longer one.
  void Compress(bool final) {
    const std::uint32_t end = End();
    while (pos_ < end && !watch_) {
      const std::uint32_t avail = end - pos_;
      // Keep a full match of lookahead, and the bytes hashes read past it.
      if (!final && avail <= kMaxMatch + kReadSlack) break;
      const std::uint8_t* cur = At(pos_);
      const int maxLength = static_cast<int>(std::min<std::uint32_t>(kMaxMatch, avail));
      Match found;
      if (avail >= kMinMatch) {
        const Candidates candidates = finder_.Insert(pos_, cur);
        if (pendingLength_ < kMaxLazy && (candidates.chain != 0 || candidates.nearest3 != 0)) {
          found = finder_.Longest(cur, pos_, candidates, maxLength,
                                  std::max(pendingLength_, kMinMatch - 1), kEffort);
          if (found.length == kMinMatch && found.distance > kTooFarForThree) found = {};
        }
      }
      if (pendingLength_ >= kMinMatch && found.length <= pendingLength_) {
        EmitMatch(pendingLength_, pendingDistance_);
        const std::uint32_t matchEnd = pos_ - 1 + pendingLength_;
        for (std::uint32_t q = pos_ + 1; q < matchEnd; ++q) {
          if (end - q >= kMinMatch) finder_.Insert(q, At(q));
        }
        pos_ = matchEnd;
        pendingLength_ = 0;
        literalPending_ = false;
        continue;
      }
      if (literalPending_) EmitLiteral(cur[-1]);
      literalPending_ = true;
      pendingLength_ = found.length;
      pendingDistance_ = found.distance;
      ++pos_;
    }
    if (watch_) {
      constexpr std::uint32_t kKeep = kMaxMatch + kReadSlack;  // as above
      const std::uint32_t stop = final ? end : std::max(pos_, end > kKeep ? end - kKeep : 0);
      for (; pos_ < stop; ++pos_) watch_->Look(pos_, At(pos_));
    }
  }

  void EmitLiteral(std::uint8_t byte) { Push({byte, 0}); }

  void EmitMatch(int length, std::uint32_t distance) {
    Push({static_cast<std::uint16_t>(length + 256 - kMinMatch),
          static_cast<std::uint16_t>(distance - 1)});
  }

  void Push(Token token) {
    tokens_.push_back(token);
    if (tokens_.size() == kBlockCodes) FlushBlock();
  }

  void FlushBlock() {
    WriteBlock(tokens_, positions_, bits_);
    tokens_.clear();
    HandOnPacked();
    if (mayGiveUp_ && pos_ >= kGiveUpAfter && packedSize() >= pos_) watch_.emplace(window_);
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
  const std::uint32_t window_;
  const PositionCoding positions_;
  MatchFinder finder_;
  ZeroedArray<std::uint8_t> buffer_;
  std::size_t filled_ = 0;
  std::uint32_t base_ = 0;  // stream position of buffer_[0]
  std::uint32_t pos_ = 0;   // next position to encode

  int pendingLength_ = 0;  // match found at pos_ - 1, waiting for the lazy check
  std::uint32_t pendingDistance_ = 0;
  bool literalPending_ = false;  // byte at pos_ - 1 not yet emitted

  std::vector<Token> tokens_;
  BitWriter bits_;
  std::uint64_t packedTotal_ = 0;

  std::optional<PackableWatch> watch_;  // engaged once packing is given up
};

LzhEncoder::LzhEncoder(PackMethod method, PackedSink& sink, std::uint64_t expectedSize,
                       OnNoise onNoise)
    : impl_(std::make_unique<Impl>(method, sink, expectedSize, onNoise)) {}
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
