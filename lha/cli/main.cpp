// kobiki-lha: the engine from the shell. The arguments are one engine
// command line (`kobiki-lha x -c arc.lzh out/ '*.*'`); the output is
// printed as the engine wrote it, and the exit status is 0 on success.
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
    "                                    extract under <folder>/ (default: here);\n"
    "                                    -c overwrites existing files\n"
    "  t <archive> [<names>...]          test every entry's CRC, writing nothing\n"
    "  a [-lh0|-lh5|-lh6|-lh7] <archive> [<folder>/] <files>...\n"
    "                                    add files, stored by their paths below <folder>/\n"
    "  d <archive> <names>...            delete entries\n"
    "\n"
    "Names may use * and ?; no name or *.* means every entry. A name with '/'\n"
    "matches whole listed paths, one without matches the last component.\n"
    "\n"
    "  --help      show this help\n"
    "  --version   show the version\n"
    "\n"
    "Exit status: 0 on success, otherwise the engine's result code.\n";

int ExitStatusFor(std::int32_t result) {
  if (result == kUnlhaOk) return 0;
  return result > 0 && result < 126 ? result : 1;
}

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
  const lha::RunResult run = lha::RunCommandLine(lha::JoinWords(arguments));
  std::fputs(run.output.c_str(), stdout);
  return ExitStatusFor(run.result);
}
