// Showing the open archive: its listing becomes the rows of List1 and the
// text of the clipboard.
#pragma once

#include "archiver/ports.h"

namespace kobiki {

// Empties List1 and lists vars.ArchivePath with the engine's "l" command,
// under the hourglass. The listing is never cut: when it does not fit the
// buffer, the run is repeated once with the size the engine asks for. The
// output goes to the clipboard and through ParseListing whatever the result;
// a failed listing then shows "err" with the engine's sentence.
void ListArchive(Window& window);

}  // namespace kobiki
