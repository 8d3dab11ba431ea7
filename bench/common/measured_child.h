// What the benchmarks share: a work folder in the build folder, and the
// CPU time of a process, ours or a child's. Times are CPU seconds (user +
// system), so other work on a shared machine disturbs them little.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/time.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace kobiki::bench {

// `name` in the build folder, where a benchmark keeps its inputs.
inline std::filesystem::path WorkFolder(const std::string& name) {
  return std::filesystem::path(KOBIKI_BINARY_DIR) / name;
}

inline double Seconds(const timeval& t) {
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

inline double CpuSeconds(const rusage& usage) {
  return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

// CPU time this process has used so far.
inline double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return CpuSeconds(usage);
}

struct ChildCost {
  double cpuSeconds;
  double wallSeconds;
  bool ok;  // started, and exited with status 0
};

// Runs a command, found on PATH, with its standard error thrown away and
// its standard output written to `stdoutPath`; in `folder` when one is given.
inline ChildCost RunMeasured(const std::vector<std::string>& argv, const std::string& folder = {},
                             const std::string& stdoutPath = "/dev/null") {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return {0, 0, false};
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return {CpuSeconds(usage), wall, WIFEXITED(status) && WEXITSTATUS(status) == 0};
}

}  // namespace kobiki::bench
