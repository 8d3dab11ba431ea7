// The engine's C++ way in: one command line in, the result and the whole
// output back, with no caller buffer to size and no second call.
//
// Unlha (unlha.h) is a thin wrapper over it for callers that keep the C
// contract; C++ callers (the shell tool, tests, benchmarks) use this.
// RunOptions is where a caller's wishes for the run go, so that new ones
// can be added without touching the callers that do not need them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lha/caller_buffer.h"
#include "lha/result.h"

namespace lha {

struct RunOptions {};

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
