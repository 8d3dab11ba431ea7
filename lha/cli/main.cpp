// kobiki-lha: the engine from the shell. The arguments are one engine
// command line (`kobiki-lha x -c arc.lzh out/ '*.*'`); the output is
// printed as the engine wrote it, and the exit status is 0 on success.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lha/command_line.h"
#include "lha/engine.h"

namespace {

constexpr const char* kUsage =
    "Usage: kobiki-lha <command> [switches] <archive> [<folder>/] [<names>...]\n"
    "\n"
    "Commands:\n"
    "  l <archive>                       list the entries\n"
    "  x [-c] <archive> [<folder>/] [<names>...]\n"
    "                                    extract under <folder>/ (default: here),\n"
    "                                    every entry when no name is given;\n"
    "                                    -c overwrites existing files\n"
    "  t <archive> [<names>...]          test every entry's CRC, writing nothing\n"
    "  a [-lh0|-lh5|-lh6|-lh7] <archive> [<folder>/] <files>...\n"
    "                                    add files, stored by their paths below <folder>/\n"
    "                                    (no file: everything in <folder>/)\n"
    "  d <archive> <names>...            delete entries\n"
    "\n"
    "A word ending in '/' right after the archive is the base folder, with or\n"
    "without names after it. Names may use * and ?; no name or *.* means every\n"
    "entry. A name with '/' matches whole listed paths, one without matches the\n"
    "last component.\n"
    "\n"
    "  --help      show this help\n"
    "  --version   show the version\n"
    "\n"
    "Exit status: 0 on success, otherwise the engine's result code; the closing\n"
    "sentence of a failure goes to standard error.\n";

// What a shell expects of a program that Ctrl+C stopped.
constexpr int kInterruptedStatus = 128 + SIGINT;

int ExitStatusFor(std::int32_t result) {
  if (result == kUnlhaOk) return 0;
  return result > 0 && result < 126 ? result : 1;
}

// Ctrl+C asks the engine to stop between two blocks, so the entry being
// written is removed and an archive being rewritten stays as it was. A
// second Ctrl+C ends the program at once, for a run that seems stuck.
std::atomic<bool> interrupted{false};

void OnInterrupt(int) {
  if (interrupted.exchange(true)) {
    std::signal(SIGINT, SIG_DFL);
    std::raise(SIGINT);
  }
}

// One line on a terminal's standard error, redrawn in place; nothing when
// standard error is a file or a pipe, so scripts see only the report.
class ProgressLine {
 public:
  ProgressLine() : shown_(isatty(STDERR_FILENO) == 1) {}
  ~ProgressLine() {
    if (drawn_) std::fputs("\r\033[K", stderr);
  }

  bool Show(const lha::Progress& progress) {
    if (!shown_) return true;
    const auto now = std::chrono::steady_clock::now();
    if (drawn_ && now - last_ < std::chrono::milliseconds(100)) return true;
    last_ = now;
    drawn_ = true;
    const double mb = 1024.0 * 1024.0;
    const unsigned percent =
        progress.bytesTotal == 0
            ? 0
            : static_cast<unsigned>(100 * std::min(progress.bytesDone, progress.bytesTotal) /
                                    progress.bytesTotal);
    std::string entry(progress.entry);
    if (entry.size() > 40) entry = "..." + entry.substr(entry.size() - 37);
    std::fprintf(stderr, "\r\033[K%3u%%  %.1f / %.1f MiB  %s", percent, progress.bytesDone / mb,
                 progress.bytesTotal / mb, entry.c_str());
    std::fflush(stderr);
    return true;
  }

 private:
  bool shown_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 1 && arguments[0] == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (arguments.size() == 1 && arguments[0] == "--version") {
    std::puts("kobiki-lha " KOBIKI_VERSION);
    return 0;
  }
  if (arguments.empty()) {
    std::fputs(kUsage, stderr);
    return ExitStatusFor(kUnlhaBadCommand);
  }
  std::signal(SIGINT, OnInterrupt);
  lha::RunResult run;
  {
    ProgressLine line;
    lha::RunOptions options;
    options.progress = [&line](const lha::Progress& progress) {
      return !interrupted.load() && line.Show(progress);
    };
    run = lha::RunCommandLine(lha::JoinWords(arguments), options);
  }
  // As shell tools do: the closing failure sentence goes to standard
  // error, so redirecting a listing to a file still shows why it failed.
  std::string report = run.output;
  std::string closing;
  if (run.result != kUnlhaOk && !report.empty()) {
    if (report.back() == '\n') report.pop_back();
    const std::size_t lastLine = report.rfind('\n');
    const std::size_t start = lastLine == std::string::npos ? 0 : lastLine + 1;
    closing = report.substr(start) + "\n";
    report.resize(start);
  }
  std::fputs(report.c_str(), stdout);
  std::fflush(stdout);
  std::fputs(closing.c_str(), stderr);
  if (interrupted.load()) return kInterruptedStatus;
  return ExitStatusFor(run.result);
}
