// Which symbolic-link targets extraction is willing to create.
//
// Links are made after every file, and only when their target is relative
// and never climbs with '..'. Checking '..' lexically is not enough once
// links can point at links (a link to "." followed by "x/.." ends above the
// folder), so any '..' is refused.
#pragma once

#include <string_view>

namespace lha {

bool SymlinkTargetStaysInside(std::string_view target);

}  // namespace lha
