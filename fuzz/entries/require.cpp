/*
 * Aborts with a message naming the broken promise, so the fuzzer or a death test sees a failure.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz/entries/fuzz_entries.h"

namespace kobiki::fuzz {

void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "kobiki fuzz: broken promise: %s\n", what);
  std::abort();
}

}  // namespace kobiki::fuzz
