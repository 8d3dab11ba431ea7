#include "lha/progress.h"

#include <algorithm>
#include <string>

namespace lha {
namespace {

struct RunProgress {
  const RunOptions* options = nullptr;
  Progress shown;
  std::string entry;
  bool cancelled = false;
};

thread_local RunProgress* current = nullptr;

// Called after every block (64 KiB decoded, 1 MiB read to add): a call
// costs far less than the block, and the caller knows best how often it
// wants to redraw.
void Report(RunProgress& run) {
  if (!run.options || !run.options->progress || run.cancelled) return;
  run.shown.entry = run.entry;
  if (!run.options->progress(run.shown)) run.cancelled = true;
}

}  // namespace

ProgressScope::ProgressScope(const RunOptions& options) : previous_(current) {
  auto* run = new RunProgress;
  run->options = &options;
  current = run;
}

ProgressScope::~ProgressScope() {
  Report(*current);  // the last word: where the run ended
  delete current;
  current = static_cast<RunProgress*>(previous_);
}

void ProgressAddTotal(std::uint64_t bytes) {
  if (current) current->shown.bytesTotal += bytes;
}

void ProgressBeginEntry(std::string_view path) {
  if (!current) return;
  current->entry.assign(path);
  Report(*current);
}

bool ProgressAdvance(std::uint64_t bytes) {
  if (!current) return true;
  current->shown.bytesDone += bytes;
  Report(*current);
  return !current->cancelled;
}

void ProgressRewind(std::uint64_t bytes) {
  if (!current) return;
  current->shown.bytesDone -= std::min(bytes, current->shown.bytesDone);
}

bool ProgressCancelled() { return current && current->cancelled; }

}  // namespace lha
