/*
 * Wraps lha::RunCommandLine for C callers. Each Unlha call runs one command, records per thread
 * the bytes its whole output needs, and copies that output into the caller's buffer. The
 * cursor-mode flag is only stored, in one variable shared by all threads.
 */
#include "lha/unlha.h"

#include <algorithm>
#include <cstdint>

#include "lha/engine.h"

namespace {

thread_local std::int32_t lastOutputSize = 1;
std::int32_t cursorMode = 0;

}  // namespace

int32_t Unlha(uintptr_t /*window*/, const char* commandLine, char* output, int32_t size) {
  const lha::RunResult run = lha::RunCommandLine(commandLine ? commandLine : "");
  // This counts the NUL and is capped at INT32_MAX.
  lastOutputSize =
      static_cast<std::int32_t>(std::min<std::size_t>(run.output.size() + 1, INT32_MAX));
  const bool fitted = lha::WriteOutput(run.output, output, size, run.overflow);
  // Only the kWholeLinesOnly mode turns a short buffer into kUnlhaDidNotFit. Any other mode
  // returns the command's own result.
  if (!fitted && run.overflow == lha::Overflow::kWholeLinesOnly) return kUnlhaDidNotFit;
  return run.result;
}

int32_t UnlhaOutputSize() { return lastOutputSize; }

int32_t UnlhaSetCursorMode(int32_t mode) {
  cursorMode = mode;
  return kUnlhaOk;
}

int32_t UnlhaCursorMode() { return cursorMode; }
