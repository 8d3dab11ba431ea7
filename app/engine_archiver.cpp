/*
 * Forwards archiver calls to the engine's C interface. While a progress is set, it runs the
 * command through the engine's C++ call instead, with a callback. bytesBefore_ adds up the bytes
 * of successive runs, so progress keeps counting upward across several commands after one
 * ReportTo. outputSize_ says whether OutputSize answers from the last reporting run or from the C
 * interface.
 */
#include "app/engine_archiver.h"

#include <algorithm>
#include <string>

#include "lha/caller_buffer.h"
#include "lha/engine.h"
#include "lha/unlha.h"

namespace kobiki {

int32_t EngineArchiver::Unlha(uintptr_t window, const std::string& commandLine, char* output,
                              int32_t size) {
  if (progress_) return RunReporting(commandLine, output, size);
  // -1 sends the next OutputSize to the C interface, which alone knows this run's output size.
  outputSize_ = -1;
  return ::Unlha(window, commandLine.c_str(), output, size);
}

// What the C call does, with the progress callback that it has no room for.
int32_t EngineArchiver::RunReporting(const std::string& commandLine, char* output, int32_t size) {
  uint64_t runBytes = 0;
  lha::RunOptions options;
  options.progress = [this, &runBytes](const lha::Progress& progress) {
    runBytes = progress.bytesDone;
    return progress_->Update(bytesBefore_ + progress.bytesDone, std::string(progress.entry));
  };
  const lha::RunResult run = lha::RunCommandLine(commandLine, options);
  // Example: a first run of 500 bytes followed by a run now at 200 reports 700 to the progress.
  bytesBefore_ += runBytes;
  // One byte beyond the text, clamped so that a huge output cannot overflow int32_t.
  outputSize_ = static_cast<int32_t>(std::min<std::size_t>(run.output.size() + 1, INT32_MAX));
  const bool fitted = lha::WriteOutput(run.output, output, size, run.overflow);
  // In whole-lines mode, output too large for the buffer reports kUnlhaDidNotFit in place of the
  // run's result.
  if (!fitted && run.overflow == lha::Overflow::kWholeLinesOnly) return kUnlhaDidNotFit;
  return run.result;
}

int32_t EngineArchiver::OutputSize() {
  return outputSize_ >= 0 ? outputSize_ : ::UnlhaOutputSize();
}

int32_t EngineArchiver::SetCursorMode(int32_t mode) { return ::UnlhaSetCursorMode(mode); }

void EngineArchiver::ReportTo(Progress* progress) {
  progress_ = progress;
  bytesBefore_ = 0;
}

}  // namespace kobiki
