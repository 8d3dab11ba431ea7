// Turning the engine's listing text into the rows of List1.
//
// The layout is docs/listing-layout.md: title lines, a separator holding
// the text's first "--", one line per entry, a closing separator starting
// with "-", and the totals line. Each row reads the same columns of its
// line and writes them 59 columns wide, under the header of Label1:
//
//   row 1-12  name (line 3-14)      row 36-41 ratio (line 36-41)
//   row 14-23 size (line 17-26)     row 43-50 date  (line 43-50)
//   row 25-34 packed (line 27-36)   row 52-59 time  (line 52-59)
//
// Nothing is checked and nothing is reported: any text is walked by the
// same rules, and the walk stops where the text ends.
#pragma once

#include <string_view>
#include <vector>

#include "archiver/ports.h"

namespace kobiki {

// The rows for `listing`, in the order of its lines; the last one, from the
// totals line, is flagged as such. Each entry row keeps the entry's listed
// path when its line has one.
std::vector<ListRow> ListingRows(std::string_view listing);

// Appends the rows of vars.OutputBuffer to List1; removes nothing.
void ParseListing(Window& window);

}  // namespace kobiki
