// The message a failed archiver run shows.
#pragma once

#include <string>
#include <string_view>

#include "archiver/ports.h"

namespace kobiki {

// The engine ends a failed run's output with one plain sentence saying what
// went wrong: its last non-empty line. Empty text when there is none.
std::string EngineSentence(std::string_view output);

// Shows the box "err" with the engine's sentence from vars.OutputBuffer as
// its detailed text.
void ShowArchiverFailure(Window& window);

}  // namespace kobiki
