// The menu command OPEN: pick an archive and list it.
#pragma once

#include <string>

#include "archiver/ports.h"

namespace kobiki {

// Shows CMDialog1 in its Open form. A confirmed file becomes ArchivePath
// and is listed; cancel closes the open archive and leaves the rows alone;
// any other dialog failure keeps ArchivePath (and lists it again).
void OpenArchive(Window& window);

// Makes `path` the open archive and lists it, as OPEN does for a confirmed
// file: the start-up forms and a drop on the window come here. The path is
// made absolute first, since viewing an entry changes the current folder.
void OpenArchiveAt(Window& window, const std::string& path);

// Whether `path` names an LHA archive (".LZH", ".LHA" or ".LZS" anywhere in
// it, in any case), so that one argument or one dropped file is opened
// rather than added.
bool NamesAnArchive(const std::string& path);

}  // namespace kobiki
