// Folders and files for the writer's tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "testing/files.h"
#include "testing/temp_folder.h"

namespace lha::testing {

using kobiki::testing::ReadFile;
using kobiki::testing::TempFolder;
using kobiki::testing::WriteFile;

// Files in `folder` whose names start with '.', i.e. temporary files.
inline std::vector<std::string> HiddenFiles(const std::filesystem::path& folder) {
  std::vector<std::string> found;
  for (const auto& e : std::filesystem::directory_iterator(folder)) {
    const std::string name = e.path().filename().string();
    if (!name.empty() && name[0] == '.') found.push_back(name);
  }
  return found;
}

}  // namespace lha::testing
