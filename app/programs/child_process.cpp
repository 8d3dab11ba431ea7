#include "app/programs/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace kobiki {
namespace {

constexpr char kDefaultPath[] = "/usr/local/bin:/usr/bin:/bin";

bool IsExecutableFile(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

// The argument vector execv wants, pointing into `argv`.
std::vector<char*> ExecArguments(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  return args;
}

// In a forked child only: tells the parent through `reportFd` why exec
// failed, then ends the child. Uses nothing but async-signal-safe calls.
[[noreturn]] void ReportAndExit(int reportFd, int code) {
  const int error = errno;
  [[maybe_unused]] ssize_t ignored = ::write(reportFd, &error, sizeof error);
  ::_exit(code);
}

void WaitFor(pid_t pid, int* status) {
  while (::waitpid(pid, status, 0) < 0 && errno == EINTR) {
  }
}

// The errno a child reported through the pipe, or 0 when exec went well
// (the pipe closed on exec without a word).
int ReadReportedError(int reportFd) {
  int error = 0;
  ssize_t n;
  while ((n = ::read(reportFd, &error, sizeof error)) < 0 && errno == EINTR) {
  }
  return n == static_cast<ssize_t>(sizeof error) ? error : 0;
}

bool MakePipe(int fds[2], std::string* error) {
  if (::pipe2(fds, O_CLOEXEC) == 0) return true;
  *error = std::string("cannot make a pipe: ") + std::strerror(errno);
  return false;
}

// Reads `fd` to its end, or until `timeoutSeconds` have passed (false).
bool ReadAll(int fd, int timeoutSeconds, std::string* text) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  char chunk[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd watched{fd, POLLIN, 0};
    const int ready = ::poll(&watched, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return true;
    text->append(chunk, static_cast<std::size_t>(n));
  }
}

// Waits at most `timeoutSeconds` for `pid` to end; false when it has not.
bool WaitAtMost(pid_t pid, int timeoutSeconds, int* status) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  for (;;) {
    const pid_t ended = ::waitpid(pid, status, WNOHANG);
    if (ended == pid || (ended < 0 && errno != EINTR)) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    ::usleep(10000);
  }
}

// The last non-empty line of what `fd` (a file, read from its start) holds.
std::string LastLineOf(int fd) {
  std::string text;
  char chunk[4096];
  ssize_t n;
  ::lseek(fd, 0, SEEK_SET);
  while ((n = ::read(fd, chunk, sizeof chunk)) > 0) text.append(chunk, static_cast<std::size_t>(n));
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  const std::size_t start = text.find_last_of('\n');
  return start == std::string::npos ? text : text.substr(start + 1);
}

// An unnamed file for a child's error output. A file, not a pipe: what the
// launcher starts inherits it, and must never die of a closed pipe.
int ErrorOutputFile() {
  char name[] = "/tmp/kobiki-launch-XXXXXX";
  const int fd = ::mkostemp(name, O_CLOEXEC);
  if (fd >= 0) ::unlink(name);
  return fd;
}

std::string CannotStart(const std::string& program, int error) {
  return "cannot start " + program + ": " + std::strerror(error);
}

// argv[0] as found on PATH; empty, with the reason in *error, when it is not.
std::string ProgramToRun(const std::vector<std::string>& argv, std::string* error) {
  std::string path = FindProgram(argv.at(0));
  if (path.empty()) *error = argv[0] + ": no such program";
  return path;
}

// Whether a run that was waited for went well; when not, the reason in
// *error. `reported` is the errno of a failed exec, `said` the last line
// the program wrote about its failure, if any.
bool RunWentWell(const std::string& program, int reported, bool inTime, int timeoutSeconds,
                 int status, const std::string& said, std::string* error) {
  if (reported != 0) {
    *error = CannotStart(program, reported);
  } else if (!inTime) {
    *error = program + " did not answer within " + std::to_string(timeoutSeconds) + " seconds";
  } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    *error = said.empty() ? program + " failed" : said;
  } else {
    return true;
  }
  return false;
}

}  // namespace

std::string FindProgram(const std::string& program) {
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos) return IsExecutableFile(program) ? program : "";
  const char* path = std::getenv("PATH");
  std::istringstream folders(path && *path ? path : kDefaultPath);
  std::string folder;
  while (std::getline(folders, folder, ':')) {
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + program;
    if (IsExecutableFile(candidate)) return candidate;
  }
  return {};
}

bool StartDetached(const std::vector<std::string>& argv, std::string* error) {
  const std::string path = ProgramToRun(argv, error);
  if (path.empty()) return false;
  std::vector<char*> args = ExecArguments(argv);
  int report[2];
  if (!MakePipe(report, error)) return false;

  const pid_t child = ::fork();
  if (child == 0) {
    // The middle child ends at once, so the program is adopted by init
    // and never becomes a zombie of ours.
    ::close(report[0]);
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild < 0) ReportAndExit(report[1], 1);
    if (grandchild > 0) ::_exit(0);
    ::execv(path.c_str(), args.data());
    ReportAndExit(report[1], 127);
  }
  ::close(report[1]);
  if (child < 0) {
    *error = CannotStart(argv[0], errno);
    ::close(report[0]);
    return false;
  }
  int status = 0;
  WaitFor(child, &status);
  const int reported = ReadReportedError(report[0]);
  ::close(report[0]);
  if (reported == 0) return true;
  *error = CannotStart(argv[0], reported);
  return false;
}

bool RunLauncher(const std::vector<std::string>& argv, int timeoutSeconds, std::string* error) {
  const std::string path = ProgramToRun(argv, error);
  if (path.empty()) return false;
  std::vector<char*> args = ExecArguments(argv);
  int report[2];
  if (!MakePipe(report, error)) return false;
  const int errorOutput = ErrorOutputFile();

  const pid_t child = ::fork();
  if (child == 0) {
    ::setsid();
    const int nothing = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nothing >= 0) {
      ::dup2(nothing, STDIN_FILENO);
      ::dup2(nothing, STDOUT_FILENO);
    }
    if (errorOutput >= 0) ::dup2(errorOutput, STDERR_FILENO);
    ::execv(path.c_str(), args.data());
    ReportAndExit(report[1], 127);
  }
  ::close(report[1]);
  if (child < 0) {
    *error = CannotStart(argv[0], errno);
    ::close(report[0]);
    if (errorOutput >= 0) ::close(errorOutput);
    return false;
  }
  int status = 0;
  const bool ended = WaitAtMost(child, timeoutSeconds, &status);
  if (!ended) {
    ::kill(child, SIGKILL);
    WaitFor(child, &status);
  }
  const int reported = ReadReportedError(report[0]);
  ::close(report[0]);
  const std::string said = errorOutput >= 0 ? LastLineOf(errorOutput) : std::string();
  if (errorOutput >= 0) ::close(errorOutput);
  return RunWentWell(argv[0], reported, ended, timeoutSeconds, status, said, error);
}

bool RunForOutput(const std::vector<std::string>& argv, int timeoutSeconds, std::string* output,
                  std::string* error) {
  const std::string path = ProgramToRun(argv, error);
  if (path.empty()) return false;
  std::vector<char*> args = ExecArguments(argv);
  int out[2], report[2];
  if (!MakePipe(out, error)) return false;
  if (!MakePipe(report, error)) {
    ::close(out[0]);
    ::close(out[1]);
    return false;
  }

  const pid_t child = ::fork();
  if (child == 0) {
    const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nothing >= 0) ::dup2(nothing, STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::execv(path.c_str(), args.data());
    ReportAndExit(report[1], 127);
  }
  ::close(out[1]);
  ::close(report[1]);
  if (child < 0) {
    *error = CannotStart(argv[0], errno);
    ::close(out[0]);
    ::close(report[0]);
    return false;
  }
  const bool finished = ReadAll(out[0], timeoutSeconds, output);
  if (!finished) ::kill(child, SIGKILL);
  ::close(out[0]);
  int status = 0;
  WaitFor(child, &status);
  const int reported = ReadReportedError(report[0]);
  ::close(report[0]);
  return RunWentWell(argv[0], reported, finished, timeoutSeconds, status, "", error);
}

}  // namespace kobiki
