// The one way tests start a program: no shell (paths with blanks and
// quotes go through untouched), standard output and standard error kept
// apart, a deadline so that a hung child fails its test instead of
// stalling ctest, limits set in the child alone, and a signal sent part
// way for the tests of what a killed run leaves behind.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kobiki::testing {

// A signal sent to the program while it runs, once the first of the
// conditions given holds.
struct MidRunSignal {
  int signal = SIGTERM;
  std::optional<std::chrono::microseconds> after;  // since the start
  std::optional<std::string> onOutput;             // once stdout or stderr holds this text
};

struct Program {
  Program() = default;
  explicit Program(std::vector<std::string> argv, std::string folder = {})
      : argv(std::move(argv)), folder(std::move(folder)) {}

  // argv[0] is a path, or a name looked up on this process's PATH.
  std::vector<std::string> argv;
  std::string folder;  // where it runs; empty: this process's folder
  std::vector<std::pair<std::string, std::string>> environment;  // added or replaced
  std::chrono::milliseconds deadline{60000};       // then it and its process group get SIGKILL
  std::optional<std::uint64_t> fileSizeLimit;      // RLIMIT_FSIZE, bytes
  std::optional<std::uint64_t> addressSpaceLimit;  // RLIMIT_AS, bytes
  std::vector<int> ignoredSignals;                 // e.g. SIGXFSZ, so a write fails instead
  std::optional<MidRunSignal> signal;
};

struct ProgramRun {
  bool started = false;  // false: it could not be run, and `error` says why
  std::string error;
  int exitStatus = -1;      // when it exited
  int signal = 0;           // the signal that ended it, if one did
  bool timedOut = false;    // killed at the deadline
  bool signalSent = false;  // Program::signal went out
  std::string out;          // standard output
  std::string err;          // standard error
  long peakRssKb = 0;       // its maximum resident set
  std::chrono::microseconds elapsed{0};

  bool Succeeded() const { return started && exitStatus == 0; }
  // Both streams, standard output first, for checks that do not care
  // which of them a sentence went to.
  std::string Output() const { return out + err; }
};

// Runs the program to its end (or its deadline), its standard input empty.
ProgramRun RunProgram(const Program& program);

// The shell tool kobiki-lha of this build with `arguments`.
Program ToolProgram(std::vector<std::string> arguments);

// How the run ended and what it wrote, for failure messages.
std::ostream& operator<<(std::ostream& out, const ProgramRun& run);

}  // namespace kobiki::testing
