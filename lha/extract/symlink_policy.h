// Which symbolic links extraction is willing to create.
//
// A link is made when its target, read from the link's own folder
// (dirname(link)/target) and normalised as text, stays inside the
// extraction folder, and no component the target passes through before a
// '..' is itself a link, one of the archive's or one already on disk. The
// second half is what keeps text normalisation honest: the file system
// resolves '..' from wherever a link leads, so a link to "." followed by a
// target "x/.." would end above the folder although the text stays inside.
// Everything else is refused: an empty or absolute target, a NUL in it
// (the file system would read only up to it), any climb out. Links are made
// after every file. docs/symbolic-links.md has the table of cases.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace lha {

enum class LinkVerdict {
  kInside,       // the link may be made
  kEmpty,        // no target
  kAbsolute,     // the target starts with '/'
  kNul,          // a NUL in the target
  kClimbsOut,    // normalised as text, the target leaves the folder
  kThroughLink,  // a '..' follows a component that is a link
};

// Whether the path (components joined by '/', relative to the extraction
// folder) is a symbolic link, in the archive or on disk.
using IsLinkAt = std::function<bool(const std::string& path)>;

// The verdict for a link at `linkPath` (a listed path: safe components
// joined by '/') pointing to `target`.
LinkVerdict JudgeSymlink(std::string_view linkPath, std::string_view target,
                         const IsLinkAt& isLink);

// A phrase for a refusal, to follow "its target ... ".
const char* LinkRefusalReason(LinkVerdict verdict);

}  // namespace lha
