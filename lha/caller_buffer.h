// The caller's output buffer.
//
// `size` counts the terminating NUL, and 0 means no output is wanted. Only
// the listing reports that it did not fit: it then keeps whole lines, so
// the caller never parses half a line, and the caller asks again with the
// size that UnlhaOutputSize reports. Other commands' output is cut silently.
#pragma once

#include <cstdint>
#include <string>

namespace lha {

enum class Overflow { kCutSilently, kWholeLinesOnly };

// Copies `text` into the buffer. Returns false when it did not fit.
bool WriteOutput(const std::string& text, char* output, std::int32_t size, Overflow overflow);

}  // namespace lha
