// One archiver run: the calling pattern every command repeats.
#pragma once

#include <cstdint>
#include <string>

#include "archiver/ports.h"

namespace kobiki {

// The output buffer the listing and every command's run start with; a
// listing that does not fit is asked for again at the size the engine names.
inline constexpr int32_t kArchiverOutputSize = 20000;

// Calls the engine once with `commandLine` and an output buffer of
// vars.BufferSize bytes, then puts what the engine wrote (up to its
// terminating NUL, never what an earlier run left) into vars.OutputBuffer.
// With a BufferSize of 0 or less no output is asked for and OutputBuffer
// keeps its text. Returns the engine's result: 0 is success, any other
// value a failure.
int32_t RunArchiver(Window& window, const std::string& commandLine);

}  // namespace kobiki
