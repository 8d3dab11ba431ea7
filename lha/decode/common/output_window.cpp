#include "lha/decode/common/output_window.h"

#include <algorithm>

namespace lha {
namespace {

// Large enough that sliding the history costs little next to decoding.
constexpr std::size_t kChunk = 128 * 1024;

}  // namespace

OutputWindow::OutputWindow(std::size_t window, std::size_t maxMatch, std::uint64_t originalSize,
                           std::uint8_t historyFill)
    : window_(window), maxMatch_(maxMatch), remaining_(originalSize) {
  // A small entry needs no more than its own size of fresh space.
  const std::size_t chunk = static_cast<std::size_t>(
      std::min<std::uint64_t>(std::max(window, kChunk), std::max<std::uint64_t>(originalSize, 1)));
  chunkEnd_ = window + chunk;
  buffer_.reset(new std::uint8_t[chunkEnd_ + maxMatch + kOverrun]);
  std::memset(buffer_.get(), historyFill, window);
  writePos_ = readPos_ = window;
}

std::span<const std::uint8_t> OutputWindow::TakeView(std::size_t n) {
  const std::size_t count = std::min(n, writePos_ - readPos_);
  const std::span<const std::uint8_t> view(buffer_.get() + readPos_, count);
  readPos_ += count;
  return view;
}

void OutputWindow::MakeRoom() {
  if (writePos_ < chunkEnd_) return;
  std::memmove(buffer_.get(), buffer_.get() + writePos_ - window_, window_);
  writePos_ = readPos_ = window_;
}

}  // namespace lha
