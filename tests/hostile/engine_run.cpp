/*
 * Runs the engine on test archives in two ways. RunEngine calls Unlha in this process with a 1 MiB
 * output buffer, and retries once with the size UnlhaOutputSize reports when the first call does
 * not fit. RunTool forks; the child sends both output streams into one pipe, applies the limits
 * and execs kobiki-lha, while the parent reads the pipe to its end and then reaps the child with
 * wait4 for its status and peak memory. TempFolder makes a kobiki-hostile folder under TMPDIR and
 * hands its removal to fuzz::RemoveTree, opened from its parent.
 */
#include "tests/hostile/engine_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "fuzz/sandbox.h"
#include "lha/unlha.h"

namespace kobiki::hostile {
namespace {

std::string TemporaryRoot() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp && *tmp ? tmp : "/tmp";
}

std::string ToolPath() { return std::string(KOBIKI_BINARY_DIR) + "/kobiki-lha"; }

[[noreturn]] void RunChild(const std::vector<std::string>& arguments, const ChildLimits& limits, int outFd) {
  ::dup2(outFd, STDOUT_FILENO);
  ::dup2(outFd, STDERR_FILENO);
  if (limits.fileSizeBytes) {
    // Ignoring SIGXFSZ makes a write past the limit fail with an error the tool can report,
    // instead of killing it.
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{*limits.fileSizeBytes, *limits.fileSizeBytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  // Under the sanitizer the cap goes to ASAN_OPTIONS in MiB, so 256 MiB becomes 256; putenv keeps
  // the pointer it is given, so the string must outlive the call.
  if (limits.memoryBytes && ToolIsSanitized()) {
    const std::string options = "ASAN_OPTIONS=allocator_may_return_null=0:max_allocation_size_mb=" +
                                std::to_string(*limits.memoryBytes >> 20) + ":quarantine_size_mb=16";
    ::putenv(const_cast<char*>((new std::string(options))->c_str()));
  } else if (limits.memoryBytes) {
    const rlimit limit{*limits.memoryBytes, *limits.memoryBytes};
    ::setrlimit(RLIMIT_AS, &limit);
  }
  std::vector<char*> argv;
  const std::string tool = ToolPath();
  argv.push_back(const_cast<char*>(tool.c_str()));
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  // argv[0] is the tool's own path, and execv needs the trailing nullptr.
  argv.push_back(nullptr);
  ::execv(tool.c_str(), argv.data());
  ::_exit(127);
}

}  // namespace

TempFolder::TempFolder() {
  std::string pattern = TemporaryRoot() + "/kobiki-hostile-XXXXXX";
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // For "/tmp/kobiki-hostile-ab12", this gives the parent "/tmp" and the name
  // "kobiki-hostile-ab12".
  const std::size_t slash = path_.rfind('/');
  const int parent = ::open(path_.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  fuzz::RemoveTree(parent, path_.substr(slash + 1));
  ::close(parent);
}

std::string TempFolder::Write(const std::string& name, const std::string& bytes) const {
  const std::string file = path_ + "/" + name;
  std::ofstream(file, std::ios::binary) << bytes;
  return file;
}

EngineRun RunEngine(const std::string& commandLine) {
  EngineRun run;
  std::string buffer(1 << 20, '\0');
  run.result = Unlha(0, commandLine.c_str(), buffer.data(), static_cast<std::int32_t>(buffer.size()));
  // The second call gets a buffer of exactly the size the first one reported.
  if (run.result == kUnlhaDidNotFit) {
    buffer.assign(static_cast<std::size_t>(UnlhaOutputSize()), '\0');
    run.result = Unlha(0, commandLine.c_str(), buffer.data(), static_cast<std::int32_t>(buffer.size()));
  }
  // The buffer is zero-filled, so c_str stops at the end of what Unlha wrote.
  run.output = buffer.c_str();
  return run;
}

std::string Word(const std::string& text) {
  std::string quoted = "\"";
  // A quote is doubled, so a"b becomes "a""b".
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

bool ToolIsSanitized() { return KOBIKI_TOOL_SANITIZED != 0; }

ToolRun RunTool(const std::vector<std::string>& arguments, const ChildLimits& limits) {
  int pipeFds[2];
  // With O_CLOEXEC, exec closes the pipe ends in the child, but the copies dup2 makes on stdout
  // and stderr stay open.
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(pipeFds[0]);
    RunChild(arguments, limits, pipeFds[1]);
  }
  ::close(pipeFds[1]);
  ToolRun run;
  char chunk[4096];
  ssize_t got;
  while ((got = ::read(pipeFds[0], chunk, sizeof chunk)) > 0) run.output.append(chunk, static_cast<std::size_t>(got));
  ::close(pipeFds[0]);
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  // When the child dies of a signal, exitStatus keeps its -1.
  if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  // On Linux, ru_maxrss is in kilobytes.
  run.peakRssKb = usage.ru_maxrss;
  return run;
}

}  // namespace kobiki::hostile
