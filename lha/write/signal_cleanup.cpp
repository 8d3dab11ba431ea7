#include "lha/write/signal_cleanup.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstring>

namespace lha {
namespace {

// Signals whose default action ends the process.
constexpr std::array kFatalSignals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGPIPE, SIGALRM,
                                      SIGUSR1, SIGUSR2, SIGABRT,   SIGBUS,  SIGSEGV, SIGFPE,
                                      SIGILL,  SIGXCPU, SIGVTALRM, SIGPROF};

// The handler may only touch what is safe in a signal handler: a fixed
// buffer and unlink().
char g_path[4096];
volatile sig_atomic_t g_armed = 0;
struct sigaction g_previous[kFatalSignals.size()];
struct sigaction g_previousFileSize;

void RemoveAndResignal(int sig) {
  if (g_armed) {
    g_armed = 0;
    unlink(g_path);
  }
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    if (kFatalSignals[i] == sig) sigaction(sig, &g_previous[i], nullptr);
  }
  // Blocked until this handler returns, then handled as before.
  raise(sig);
}

}  // namespace

SignalCleanup::SignalCleanup(const std::string& path) {
  if (path.size() >= sizeof g_path) return;
  std::memcpy(g_path, path.c_str(), path.size() + 1);
  struct sigaction action {};
  action.sa_handler = RemoveAndResignal;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
    sigaction(kFatalSignals[i], &action, &g_previous[i]);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, &g_previousFileSize);
  g_armed = 1;
  installed_ = true;
}

SignalCleanup::~SignalCleanup() {
  if (!installed_) return;
  g_armed = 0;
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
    sigaction(kFatalSignals[i], &g_previous[i], nullptr);
  sigaction(SIGXFSZ, &g_previousFileSize, nullptr);
}

}  // namespace lha
