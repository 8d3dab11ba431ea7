// The user's umask, through which every stored permission passes.
//
// Extraction applies an archive's Unix mode as any program creates files:
// through the umask, for every user, root included (stricter than tar,
// which ignores it for root), so an archive that stored 0666 gives an
// ordinary user 0644. Reading the umask means setting it, which would race
// with a thread creating files at that moment, so it is read once while the
// program loads (before main, so before any thread of the window exists)
// and kept.
#pragma once

#include <sys/types.h>

#include <optional>

namespace lha {

// The umask the program started with, or the one a test put in its place.
mode_t UserUmask();

// Tests only: a umask to use instead of the process's, or nullopt to go
// back to it. Tests run many cases in one process after the engine has
// read the umask, so they cannot change it through the process.
void SetUmaskForTests(std::optional<mode_t> mask);

}  // namespace lha
