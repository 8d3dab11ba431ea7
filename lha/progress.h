// Progress and cancellation of the command running on this thread.
//
// The commands learn their work as they go (the entries once the headers
// are read, the files once the add plan is made) and the bytes move deep
// inside the decoders' and the writer's loops. Threading a context through
// every one of those signatures would tie the reading and writing code to
// the caller's wishes, so the run's progress lives with the thread that
// runs it, set up by RunCommandLine for exactly the length of the run, the
// same way UnlhaOutputSize's figure does.
//
// Every function is cheap when nobody listens: with no callback the run
// never stops and nothing is counted but the bytes.
#pragma once

#include <cstdint>
#include <string_view>

#include "lha/engine.h"

namespace lha {

// Installs `options`' callback for this thread until destroyed.
class ProgressScope {
 public:
  explicit ProgressScope(const RunOptions& options);
  ~ProgressScope();
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

 private:
  void* previous_;
};

// The run will handle `bytes` more plain bytes than announced so far.
void ProgressAddTotal(std::uint64_t bytes);

// Starting the entry (or file) with this listed path.
void ProgressBeginEntry(std::string_view path);

// `bytes` more plain bytes of the current entry are done. Returns false
// when the caller has asked to cancel: stop and undo the current entry.
bool ProgressAdvance(std::uint64_t bytes);

// Takes back `bytes` already reported, when an entry starts over (a retry
// with another decoder variant).
void ProgressRewind(std::uint64_t bytes);

// True once the caller has asked to cancel this run.
bool ProgressCancelled();

// The sentence that ends a cancelled run's output.
inline constexpr std::string_view kCancelledSentence =
    "Cancelled; entries already finished are kept.";

}  // namespace lha
