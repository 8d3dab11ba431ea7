// The menu command OPEN: pick an archive and list it.
#pragma once

#include "archiver/ports.h"

namespace kobiki {

// Shows CMDialog1 in its Open form. A confirmed file becomes ArchivePath
// and is listed; cancel closes the open archive and leaves the rows alone;
// any other dialog failure keeps ArchivePath (and lists it again).
void OpenArchive(Window& window);

}  // namespace kobiki
