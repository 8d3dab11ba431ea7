// A private folder per test, removed afterwards with all that the test
// left in it: ctest runs tests in parallel, and no test may depend on the
// folder it runs from.
//
// Removal walks with openat and never follows links, so it copes with what
// hostile archives leave: trees far deeper than PATH_MAX, folders made
// read-only, and links that point at files outside which must survive.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace kobiki::testing {

class TempFolder {
 public:
  enum class Place {
    kDisk,    // under $TMPDIR, else /tmp
    kMemory,  // under /dev/shm when there is one (faster, but often small), else as kDisk
  };

  // Throws std::runtime_error when no folder can be made.
  explicit TempFolder(Place place = Place::kDisk);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_.string() + "/" + name; }

 private:
  std::filesystem::path path_;
};

// Removes `name` in the folder `parentFd` and all below it without
// following links, making read-only folders writable on the way. Returns
// false when something could not be removed. `visit`, when given, sees
// each thing below `name` (its folder and its name) before it goes.
using TreeVisitor = std::function<void(int folderFd, const std::string& name)>;
bool RemoveTree(int parentFd, const std::string& name, const TreeVisitor& visit = {});

}  // namespace kobiki::testing
