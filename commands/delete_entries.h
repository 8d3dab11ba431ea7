// The menu command DEL: removes the selected entries from the open archive
// and their rows from the list. It asks nothing.
#pragma once

#include "archiver/ports.h"

namespace kobiki {

// One archiver run per selected row, in row order; then the rows whose
// entries are gone leave the list. A row whose deletion failed stays, as
// does the totals row, since both still stand for what the archive holds.
void DeleteSelected(Window& window);

}  // namespace kobiki
