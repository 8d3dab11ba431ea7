// The one way tests call the engine: the words of a command line, quoted
// as the shell tool quotes its arguments, through the C++ call, which hands
// back the whole output however long. Tests of the C call's own contract
// (the caller's buffer) call Unlha themselves.
#pragma once

#include <string>
#include <vector>

#include "lha/engine.h"

namespace kobiki::testing {

// RunEngine({"x", "-c", archive, base + "/", "*.*"})
// `options` carries a progress callback, for tests of progress and cancel.
lha::RunResult RunEngine(const std::vector<std::string>& words,
                         const lha::RunOptions& options = {});

}  // namespace kobiki::testing
