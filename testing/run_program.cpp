// fork and exec, with poll on the two output pipes. Everything the child
// needs is made before fork, since a threaded test program (Qt) may only
// make async-signal-safe calls in the child.
#include "testing/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "testing/paths.h"

extern char** environ;

namespace kobiki::testing {
namespace {

using Clock = std::chrono::steady_clock;

// The environment the child gets: ours, with `changes` replacing or adding.
std::vector<std::string> ChildEnvironment(
    const std::vector<std::pair<std::string, std::string>>& changes) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    bool replaced = false;
    for (const auto& change : changes) replaced = replaced || change.first == name;
    if (!replaced) result.push_back(text);
  }
  for (const auto& [name, value] : changes) result.push_back(name + "=" + value);
  return result;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// In the child only: set it up and exec, or report errno through `reportFd`.
[[noreturn]] void BecomeProgram(const Program& program, char** argv, char** envp, int outFd,
                                int errFd, int reportFd) {
  ::setpgid(0, 0);  // its own group, so the deadline reaches what it starts
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  for (const int sig : program.ignoredSignals) ::signal(sig, SIG_IGN);
  const int input = ::open("/dev/null", O_RDONLY);
  int failed = input < 0 || ::dup2(input, STDIN_FILENO) < 0 || ::dup2(outFd, STDOUT_FILENO) < 0 ||
               ::dup2(errFd, STDERR_FILENO) < 0;
  if (!failed && !program.folder.empty()) failed = ::chdir(program.folder.c_str()) != 0;
  if (!failed && program.fileSizeLimit) {
    const rlimit limit{*program.fileSizeLimit, *program.fileSizeLimit};
    failed = ::setrlimit(RLIMIT_FSIZE, &limit) != 0;
  }
  if (!failed && program.addressSpaceLimit) {
    const rlimit limit{*program.addressSpaceLimit, *program.addressSpaceLimit};
    failed = ::setrlimit(RLIMIT_AS, &limit) != 0;
  }
  if (!failed) {
    if (std::strchr(argv[0], '/')) {
      ::execve(argv[0], argv, envp);
    } else {
      ::execvpe(argv[0], argv, envp);
    }
  }
  const int why = errno;
  [[maybe_unused]] const ssize_t ignored = ::write(reportFd, &why, sizeof why);
  ::_exit(127);
}

// One output pipe of the child, read as data comes.
struct Stream {
  int fd = -1;
  std::string* text = nullptr;

  // False once the pipe is at its end.
  bool ReadSome() {
    char chunk[65536];
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    if (got <= 0) {
      ::close(fd);
      fd = -1;
      return false;
    }
    text->append(chunk, static_cast<std::size_t>(got));
    return true;
  }
};

bool Holds(const ProgramRun& run, const std::string& text) {
  return run.out.find(text) != std::string::npos || run.err.find(text) != std::string::npos;
}

}  // namespace

Program ToolProgram(std::vector<std::string> arguments) {
  Program program;
  program.argv = {BuildPath("kobiki-lha")};
  program.argv.insert(program.argv.end(), arguments.begin(), arguments.end());
  return program;
}

ProgramRun RunProgram(const Program& program) {
  ProgramRun run;
  if (program.argv.empty()) {
    run.error = "no program was named";
    return run;
  }
  std::vector<std::string> argvTexts = program.argv;
  std::vector<std::string> envTexts = ChildEnvironment(program.environment);
  std::vector<char*> argv = Pointers(argvTexts);
  std::vector<char*> envp = Pointers(envTexts);

  int outPipe[2], errPipe[2], reportPipe[2];
  if (::pipe2(outPipe, O_CLOEXEC) != 0 || ::pipe2(errPipe, O_CLOEXEC) != 0 ||
      ::pipe2(reportPipe, O_CLOEXEC) != 0) {
    run.error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return run;
  }
  const Clock::time_point start = Clock::now();
  const pid_t child = ::fork();
  if (child == 0)
    BecomeProgram(program, argv.data(), envp.data(), outPipe[1], errPipe[1], reportPipe[1]);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  ::close(reportPipe[1]);
  if (child < 0) {
    run.error = std::string("cannot fork: ") + std::strerror(errno);
    for (int fd : {outPipe[0], errPipe[0], reportPipe[0]}) ::close(fd);
    return run;
  }
  ::setpgid(child, child);  // also here, so that no kill comes before the child's own call

  // The report pipe closes on exec; errno comes through it when exec failed.
  int why = 0;
  ssize_t got;
  do {
    got = ::read(reportPipe[0], &why, sizeof why);
  } while (got < 0 && errno == EINTR);
  ::close(reportPipe[0]);
  run.started = got != static_cast<ssize_t>(sizeof why);
  if (!run.started) run.error = "cannot run " + program.argv[0] + ": " + std::strerror(why);

  Stream streams[2] = {{outPipe[0], &run.out}, {errPipe[0], &run.err}};
  const Clock::time_point deadlineAt = start + program.deadline;
  std::optional<Clock::time_point> signalAt;
  if (program.signal && program.signal->after) signalAt = start + *program.signal->after;
  int status = 0;
  rusage usage{};
  bool reaped = false;
  while (true) {
    if (!reaped && ::wait4(child, &status, WNOHANG, &usage) == child) {
      reaped = true;
      run.elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    }
    const bool open = streams[0].fd >= 0 || streams[1].fd >= 0;
    // Once the child is gone, read what its pipes still hold, but do not
    // wait for a grandchild that keeps them open.
    if (reaped && !open) break;
    const Clock::time_point now = Clock::now();
    if (!reaped && program.signal && !run.signalSent && signalAt && now >= *signalAt) {
      ::kill(child, program.signal->signal);
      run.signalSent = true;
    }
    if (!reaped && !run.timedOut && now >= deadlineAt) {
      ::kill(-child, SIGKILL);
      ::kill(child, SIGKILL);
      run.timedOut = true;
    }
    // Sleep until output comes or the next thing to do is due.
    Clock::time_point wake = now + std::chrono::milliseconds(open ? 100 : 2);
    if (!run.timedOut && deadlineAt < wake) wake = deadlineAt;
    if (signalAt && !run.signalSent && *signalAt < wake) wake = *signalAt;
    if (reaped) wake = now;
    pollfd fds[2];
    nfds_t count = 0;
    for (const Stream& s : streams) {
      if (s.fd >= 0) fds[count++] = {s.fd, POLLIN, 0};
    }
    const auto wait = std::chrono::duration_cast<std::chrono::nanoseconds>(wake - now);
    const timespec timeout{static_cast<time_t>(wait.count() / 1000000000),
                           static_cast<long>(wait.count() % 1000000000)};
    const int ready = ::ppoll(fds, count, &timeout, nullptr);
    bool drained = ready <= 0;
    for (nfds_t i = 0; i < count && ready > 0; ++i) {
      if (fds[i].revents == 0) continue;
      for (Stream& s : streams) {
        if (s.fd == fds[i].fd) s.ReadSome();
      }
    }
    if (program.signal && program.signal->onOutput && !run.signalSent && !reaped &&
        Holds(run, *program.signal->onOutput)) {
      ::kill(child, program.signal->signal);
      run.signalSent = true;
    }
    if (reaped && drained) break;
  }
  for (Stream& s : streams) {
    if (s.fd >= 0) ::close(s.fd);
  }
  if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  run.peakRssKb = usage.ru_maxrss;
  return run;
}

std::ostream& operator<<(std::ostream& out, const ProgramRun& run) {
  if (!run.started) return out << run.error;
  if (run.timedOut) out << "killed at its deadline; ";
  if (run.signal) {
    out << "ended by signal " << run.signal;
  } else {
    out << "exit status " << run.exitStatus;
  }
  if (!run.out.empty()) out << "\nstandard output:\n" << run.out;
  if (!run.err.empty()) out << "\nstandard error:\n" << run.err;
  return out;
}

}  // namespace kobiki::testing
