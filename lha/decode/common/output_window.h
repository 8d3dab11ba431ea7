// The sliding window every LZ decoder writes into.
//
// Decoders write plain bytes straight into one linear buffer: `window` bytes
// of history, then a chunk of fresh output. Once the caller has taken the
// whole chunk, the last `window` bytes slide to the front. Every distance up
// to `window` therefore points inside the buffer, and the history before the
// first byte holds whatever the method's ring starts with. Memory depends on
// the window only, never on the entry's size.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

namespace lha {

class OutputWindow {
 public:
  // `maxMatch` is the most bytes one decoded symbol can produce; the
  // history starts out as `historyFill` throughout.
  OutputWindow(std::size_t window, std::size_t maxMatch, std::uint64_t originalSize,
               std::uint8_t historyFill = 0);

  // The `window` bytes before the first output byte, oldest first.
  std::uint8_t* History() { return buffer_.get() + writePos_ - window_; }

  // Where the next byte goes.
  std::uint8_t* Cursor() { return buffer_.get() + writePos_; }
  // A decoder starts no new symbol at or past Stop().
  std::uint8_t* Stop() {
    return Cursor() +
           static_cast<std::size_t>(std::min<std::uint64_t>(chunkEnd_ - writePos_, remaining_));
  }
  // Bytes at or past End() are not part of the entry; copies are cut there.
  std::uint8_t* End() {
    return Cursor() + static_cast<std::size_t>(
                          std::min<std::uint64_t>(chunkEnd_ + maxMatch_ - writePos_, remaining_));
  }
  // Records that the decoder wrote up to `cursor`.
  void Commit(const std::uint8_t* cursor) {
    const std::size_t written = static_cast<std::size_t>(cursor - Cursor());
    writePos_ += written;
    remaining_ -= written;
    produced_ += written;
  }
  // Bytes of the entry produced before `cursor`.
  std::uint64_t ProducedAt(const std::uint8_t* cursor) {
    return produced_ + static_cast<std::uint64_t>(cursor - Cursor());
  }

  std::uint64_t remaining() const { return remaining_; }
  std::size_t window() const { return window_; }

  // Up to n decoded bytes where they lie, marked as taken.
  std::span<const std::uint8_t> TakeView(std::size_t n);
  // Called once every decoded byte has been taken, before decoding more.
  void MakeRoom();

 private:
  // Wide match copies may write this far past End().
  static constexpr std::size_t kOverrun = 16;  // see CopyMatch

  std::size_t window_;
  std::size_t maxMatch_;
  std::size_t chunkEnd_;
  // Not zeroed beyond the history: a small entry would pay for clearing
  // a chunk it never uses, and no decoder reads past its own output.
  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t writePos_;
  std::size_t readPos_;
  std::uint64_t remaining_;
  std::uint64_t produced_ = 0;
};

// Copies `length` (≥ 1) bytes from `distance` back to `out` with the LZ
// meaning of overlap (a short distance repeats a pattern). May write up to
// 16 bytes past the copy. Returns the new cursor.
inline std::uint8_t* CopyMatch(std::uint8_t* out, std::size_t distance, std::size_t length) {
  const std::uint8_t* from = out - distance;
  std::uint8_t* const end = out + length;
  if (distance >= 16) {
    // Most matches in text are short: one 16-byte move covers them.
    do {
      std::memcpy(out, from, 16);
      out += 16;
      from += 16;
    } while (out < end);
  } else if (distance >= 8) {
    do {
      std::memcpy(out, from, 8);
      out += 8;
      from += 8;
    } while (out < end);
  } else {
    do {
      *out++ = *from++;
    } while (out < end);
  }
  return end;
}

// CopyMatch for a match that may run past `end`, where the entry stops:
// only the bytes before `end` are the entry's.
inline std::uint8_t* CopyMatchUntil(std::uint8_t* out, std::size_t distance, std::size_t length,
                                    const std::uint8_t* end) {
  return CopyMatch(out, distance, std::min(length, static_cast<std::size_t>(end - out)));
}

}  // namespace lha
