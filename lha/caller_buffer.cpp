/*
 * Copies text into the caller's buffer and reports whether all of it fit.
 */
#include "lha/caller_buffer.h"

#include <cstring>

namespace lha {

bool WriteOutput(const std::string& text, char* output, std::int32_t size, Overflow overflow) {
  if (size <= 0 || output == nullptr) return true;  // no output wanted, so nothing failed to fit
  const std::size_t room = static_cast<std::size_t>(size) - 1;
  const bool fits = text.size() <= room;
  std::size_t length = fits ? text.size() : room;
  if (!fits && overflow == Overflow::kWholeLinesOnly) {
    // Example: size 10 gives room 9; "ab\ncdefghijk" does not fit, and its last newline at or
    // before index 8 is at 2, so "ab\n" is kept. With no such newline, nothing is kept.
    const std::size_t lastNewline = room == 0 ? std::string::npos : text.rfind('\n', room - 1);
    length = lastNewline == std::string::npos ? 0 : lastNewline + 1;
  }
  std::memcpy(output, text.data(), length);
  output[length] = '\0';
  return fits;
}

}  // namespace lha
