// The menu commands FREE and ALLF: copy entries of the open archive into a
// folder the user picks in the save dialog.
#pragma once

#include "archiver/ports.h"

namespace kobiki {

// Extracts the entry of every selected row, one archiver run per row in
// row order, into the folder of the path confirmed in the dialog.
void ExtractSelected(Window& window);

// Extracts every entry of the archive in one archiver run, whatever is
// selected.
void ExtractAll(Window& window);

}  // namespace kobiki
