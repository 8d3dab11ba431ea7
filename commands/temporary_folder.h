// The folder where viewed entries are extracted.
#pragma once

#include <string>

namespace kobiki {

// The temporary folder T of `readmePath` (its folder), made absolute
// against the current folder, since viewing changes the current folder
// to it before the engine writes there.
std::string TemporaryFolderOf(const std::string& readmePath);

// Makes sure `folder` exists as a folder. Each missing folder on the way
// is created with mode 0700: extracted entries may be private, and the
// folder is ours alone when we make it. An existing folder is left as it is.
// On failure returns false and puts the reason into *error.
bool EnsureTemporaryFolder(const std::string& folder, std::string* error);

}  // namespace kobiki
