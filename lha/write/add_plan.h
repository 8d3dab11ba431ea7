// What an add will store: every file, folder and link named on the command
// line (folders with their whole trees), each with its stored path. All
// checks that can refuse the add happen here, before anything is written.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lha/write/stored_path.h"

namespace lha {

struct PlannedItem {
  enum class Kind { kFile, kFolder, kSymlink };
  Kind kind = Kind::kFile;
  std::string sourcePath;  // where to read it
  std::string storedPath;  // UTF-8, '/' between folders: the entry's listed path
  struct stat info {};
  StoredPath stored;
};

struct AddSources {
  std::string archivePath;
  std::optional<std::pair<dev_t, ino_t>> archiveIdentity;
  std::string baseFolder;  // empty: each argument is stored under its own name
  std::vector<std::string> files;
};

// Throws WriteFailure naming the first problem: a file that cannot be
// read, an empty name, a name that cannot be stored, a file outside the
// base folder, two files with one stored path, or the archive itself.
std::vector<PlannedItem> PlanAdd(const AddSources& sources);

}  // namespace lha
