// Archives of many small stored entries, for timing the listing.
#pragma once

#include <string>

namespace kobiki::bench {

// Writes an archive of `entries` stored entries ("dir007/file000123.txt",
// a few bytes each, 100 to a folder) to `path`. False when it cannot be
// written.
bool WriteManyEntriesArchive(const std::string& path, int entries);

}  // namespace kobiki::bench
