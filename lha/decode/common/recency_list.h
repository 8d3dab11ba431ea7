// PMarc's move-to-front list of byte values: literals are sent as their
// rank among the most recently output distinct bytes.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

namespace lha {

class RecencyList {
 public:
  RecencyList() {
    // Printable ASCII first, then controls, then the upper half in the
    // order the PMarc tools chose.
    int at = 0;
    for (int b = 0x20; b <= 0x7F; ++b) bytes_[at++] = static_cast<std::uint8_t>(b);
    for (int b = 0x00; b <= 0x1F; ++b) bytes_[at++] = static_cast<std::uint8_t>(b);
    for (int b = 0xA0; b <= 0xDF; ++b) bytes_[at++] = static_cast<std::uint8_t>(b);
    for (int b = 0x80; b <= 0x9F; ++b) bytes_[at++] = static_cast<std::uint8_t>(b);
    for (int b = 0xE0; b <= 0xFF; ++b) bytes_[at++] = static_cast<std::uint8_t>(b);
  }

  // The byte of rank `index` (0-255), which becomes the most recent.
  std::uint8_t TakeAt(int index) {
    const std::uint8_t b = bytes_[static_cast<std::size_t>(index)];
    std::copy_backward(bytes_.begin(), bytes_.begin() + index, bytes_.begin() + index + 1);
    bytes_[0] = b;
    return b;
  }

  // Makes `b` the most recent byte.
  void Touch(std::uint8_t b) {
    const auto it = std::find(bytes_.begin(), bytes_.end(), b);
    TakeAt(static_cast<int>(it - bytes_.begin()));
  }

 private:
  std::array<std::uint8_t, 256> bytes_;
};

}  // namespace lha
