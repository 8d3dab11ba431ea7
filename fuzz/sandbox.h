// A private folder for extraction under test, and the checks that nothing
// an archive did escaped it.
//
// The base folder the engine extracts into sits a few levels below the
// sandbox's root, so an entry that climbs out of it lands in a folder we
// watch. Removal walks with openat and never follows links, so it works on
// trees far deeper than PATH_MAX and never deletes anything a planted link
// points at.
#pragma once

#include <string>
#include <vector>

namespace kobiki::fuzz {

class Sandbox {
 public:
  // Creates a fresh folder under $TMPDIR, or when `inMemory` under
  // /dev/shm if there is one (faster, but often small). Aborts when that
  // is impossible.
  explicit Sandbox(bool inMemory = false);
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  // Where extraction goes; not created until the engine does it.
  const std::string& base() const { return base_; }
  const std::string& root() const { return root_; }

  // Empties the sandbox for the next run and says what was wrong with
  // what the last run left: a stray file beside or above the base folder,
  // a temporary file left behind, a link that leads out, something that
  // could not be removed. Empty when all is well.
  std::vector<std::string> ClearAndReport();

 private:
  std::string root_;
  std::string base_;
};

// Removes `name` in the folder `parentFd` and all below it without
// following links. Returns false when something could not be removed.
bool RemoveTree(int parentFd, const std::string& name);

// True when a link with this target, placed anywhere below a folder,
// cannot lead out of it: relative, and no ".." component.
bool LinkTargetStaysInside(const std::string& target);

}  // namespace kobiki::fuzz
