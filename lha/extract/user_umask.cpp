#include "lha/extract/user_umask.h"

#include <sys/stat.h>

#include <atomic>

namespace lha {
namespace {

mode_t ReadProcessUmask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

// Initialised while the program loads, since this file's UserUmask is what
// extraction links against.
const mode_t kUmaskAtStart = ReadProcessUmask();

constexpr int kNoOverride = -1;
std::atomic<int> testOverride{kNoOverride};

}  // namespace

mode_t UserUmask() {
  const int mask = testOverride.load();
  return mask == kNoOverride ? kUmaskAtStart : static_cast<mode_t>(mask);
}

void SetUmaskForTests(std::optional<mode_t> mask) {
  testOverride.store(mask ? static_cast<int>(*mask & 0777) : kNoOverride);
}

}  // namespace lha
