#include "lha/decode/common/bit_reader.h"

namespace lha {
namespace {

constexpr std::size_t kInputBufferSize = 64 * 1024;

// Encoders pad the last byte themselves, so a correct stream needs no bits
// past its end; a few are allowed for writers that cut the last byte short.
constexpr std::int64_t kMaxOverrunBits = 32;

}  // namespace

PackedInput::PackedInput(ByteSource& source) : source_(source) {}

std::size_t PackedInput::Fetch() {
  if (!buffer_) buffer_.reset(new std::uint8_t[kInputBufferSize]);
  std::size_t filled = 0;
  // A source may hand out short pieces; gather a full buffer when it can, so
  // the refill fast path runs as often as possible.
  while (filled < kInputBufferSize) {
    std::size_t got = source_.Read(buffer_.get() + filled, kInputBufferSize - filled);
    if (got == 0) break;
    filled += got;
  }
  return filled;
}

void BitReader::CheckOverrun() const {
  // The padding bytes sit at the tail of the bit buffer, so whatever of them
  // is no longer buffered has been consumed.
  const std::int64_t used = static_cast<std::int64_t>(input_->padding()) * 8 - count_;
  if (used > kMaxOverrunBits) throw DecodeError("The packed data ends too early.");
}

BitReader BitReader::RefillSlowly(BitReader reader) {
  while (reader.count_ < 56) {
    if (reader.next_ == reader.end_) {
      std::size_t got = reader.input_->Fetch();
      reader.next_ = reader.input_->data();
      reader.end_ = reader.next_ + got;
      if (got == 0) {
        reader.CheckOverrun();
        reader.input_->AddPadding();
        reader.count_ += 8;  // a zero byte: the buffer's low bits are already 0
        continue;
      }
      if (got >= 8) {
        reader.Refill();
        return reader;
      }
    }
    reader.bits_ |= static_cast<std::uint64_t>(*reader.next_++) << (56 - reader.count_);
    reader.count_ += 8;
  }
  return reader;
}

}  // namespace lha
