// The engine's C++ way in: one command line in, the result and the whole
// output back, with no caller buffer to size and no second call.
//
// Unlha (unlha.h) is a thin wrapper over it for callers that keep the C
// contract; C++ callers (the shell tool, tests, benchmarks) use this.
// RunOptions is where a caller's wishes for the run go, so that new ones
// can be added without touching the callers that do not need them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "lha/caller_buffer.h"
#include "lha/result.h"

namespace lha {

// Where a run stands, as the progress callback sees it.
struct Progress {
  std::uint64_t bytesDone = 0;   // plain bytes read, written or tested so far
  std::uint64_t bytesTotal = 0;  // plain bytes the run expects to handle, as known so far
  std::string_view entry;        // listed path of the entry in hand; valid during the call
};

struct RunOptions {
  // Called on the running thread between blocks of work (after each block
  // of at most 1 MiB, when an entry starts, and once at the end); a caller
  // that redraws throttles itself.
  // Returning false cancels the run: the entry in hand is undone, entries
  // already finished stay, an archive being rewritten stays as it was, and
  // the run ends with kUnlhaCancelled.
  std::function<bool(const Progress&)> progress;
};

struct RunResult {
  std::int32_t result = kUnlhaOk;  // a kUnlha* code
  std::string output;              // UTF-8, lines ending in '\n'
  // How the output may be cut to fit a fixed buffer: the listing is read
  // back line by line, so it is only ever cut between lines.
  Overflow overflow = Overflow::kCutSilently;
};

// Runs one command line ("l arc.lzh", "x -c arc.lzh out/ a.txt", ...).
RunResult RunCommandLine(std::string_view commandLine, const RunOptions& options = {});

}  // namespace lha
