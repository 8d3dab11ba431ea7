// A private folder for extraction under test, and the checks that nothing
// an archive did escaped it.
//
// The base folder the engine extracts into sits a few levels below the
// sandbox's root, so an entry that climbs out of it lands in a folder we
// watch. The root is the test kit's temporary folder, whose removal never
// follows links and copes with trees far deeper than PATH_MAX.
#pragma once

#include <string>
#include <vector>

#include "testing/temp_folder.h"

namespace kobiki::fuzz {

class Sandbox {
 public:
  // Creates a fresh folder under $TMPDIR, or when `inMemory` under
  // /dev/shm if there is one (faster, but often small). Aborts when that
  // is impossible.
  explicit Sandbox(bool inMemory = false);

  // Where extraction goes; not created until the engine does it.
  const std::string& base() const { return base_; }
  const std::string& root() const { return root_; }

  // Empties the sandbox for the next run and says what was wrong with
  // what the last run left: a stray file beside or above the base folder,
  // a temporary file left behind, a link that leads out, something that
  // could not be removed. Empty when all is well.
  std::vector<std::string> ClearAndReport();

 private:
  testing::TempFolder folder_;
  std::string root_;
  std::string base_;
};

// True when a link with this target, standing in the folder `folder`,
// leads to `base` or below it. Both are real paths (no links in them). The
// file system is asked first, as far as the target exists; a target that
// does not is read as text from the link's folder.
bool LinkStaysBelow(const std::string& base, const std::string& folder, const std::string& target);

}  // namespace kobiki::fuzz
