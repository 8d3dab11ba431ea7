// One archiver run of a command, with the one "err" its failure earns.
#pragma once

#include <string>

#include "archiver/ports.h"

namespace kobiki {

// Runs `commandLine`; on a non-zero result shows "err" with the engine's
// sentence and returns false. A run the user cancelled returns false and
// shows nothing: the user knows, and nothing went wrong.
bool RunOrReport(Window& window, const std::string& commandLine);

}  // namespace kobiki
