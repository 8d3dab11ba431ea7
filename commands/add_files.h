// Adding the files named on the command line to an archive the user picks.
#pragma once

#include "archiver/ports.h"

namespace kobiki {

// Asks for the archive in the save dialog, then adds Words 1..count to it,
// one archiver run per word in command-line order. Start-up calls it.
void AddFilesToArchive(Window& window, int count);

}  // namespace kobiki
