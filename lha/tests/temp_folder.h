// Folders and files for the engine's tests.
#pragma once

#include <string>
#include <vector>

#include "testing/files.h"
#include "testing/temp_folder.h"

namespace lha::testing {

using kobiki::testing::ReadFile;
using kobiki::testing::RegularFilesWithoutCase;
using kobiki::testing::TempFolder;
using kobiki::testing::WriteFile;

bool Exists(const std::string& path);  // without following a final symlink

// Every file and symlink below `folder`, as relative paths, sorted.
std::vector<std::string> FilesBelow(const std::string& folder);

}  // namespace lha::testing
