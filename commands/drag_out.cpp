/*
 * DragFolders makes the private folders of dragged entries with mkdtemp and removes each one, with
 * all it holds, when it is destroyed. ExtractSelectedForDrag makes one such folder and extracts
 * the selected entries into it in a single archiver run. It then maps each entry to its place
 * inside that folder, dropping entries that climb out or were not extracted, and keeps only the
 * outermost of nested places.
 */
#include "commands/drag_out.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "archiver/hourglass.h"
#include "commands/command_lines.h"
#include "commands/entry_of_row.h"
#include "commands/prepare_output_buffer.h"
#include "commands/run_or_report.h"
#include "commands/temporary_folder.h"

namespace kobiki {
namespace {

namespace fs = std::filesystem;

// Where the engine put `entry` below `folder`, when that is inside it: a
// listed path climbing out with ".." or starting at "/" was refused by the
// engine, and whatever stands at such a path is not ours to offer.
std::optional<fs::path> PlaceOf(const fs::path& folder, const std::string& entry) {
  // lexically_normal folds "." and "x/.." away, so "a/../../b" becomes "../b" and is refused
  // below, while "a/../b" becomes "b".
  const fs::path relative = fs::path(entry).lexically_normal();
  if (relative.empty() || relative.is_absolute()) return std::nullopt;
  for (const fs::path& part : relative) {
    if (part == "..") return std::nullopt;
  }
  const fs::path place = folder / relative;
  struct stat status {};
  // This uses lstat rather than stat, so an extracted symbolic link counts as present without
  // being followed.
  if (::lstat(place.c_str(), &status) != 0) return std::nullopt;
  return place;
}

bool Inside(const fs::path& path, const fs::path& folder) {
  // Compares whole components, so "/t/ab" is not inside "/t/a", as a plain string prefix would
  // claim.
  const auto [end, ignored] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return end == folder.end();
}

}  // namespace

DragFolders::~DragFolders() {
  for (const std::string& folder : folders_) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
}

std::optional<std::string> DragFolders::Make(const std::string& parent, std::string* error) {
  if (!EnsureTemporaryFolder(parent, error)) return std::nullopt;
  std::string pattern = parent + "/kobiki-drag-XXXXXX";
  // mkdtemp fills in the X's of pattern in place, so pattern names the new folder once the call
  // succeeds.
  if (::mkdtemp(pattern.data()) == nullptr) {
    *error = "cannot create a folder in " + parent + ": " + std::strerror(errno);
    return std::nullopt;
  }
  folders_.push_back(pattern);
  return pattern;
}

std::vector<std::string> ExtractSelectedForDrag(Window& window, DragFolders& folders) {
  const std::vector<std::string> entries = SelectedEntries(window.List1);
  // With nothing selected, no folder is made and nothing runs.
  if (entries.empty()) return {};
  std::string error;
  const std::optional<std::string> folder =
      folders.Make(TemporaryFolderOf(window.vars.ReadmePath), &error);
  if (!folder) {
    window.Messages.Show("err", error);
    return {};
  }

  PrepareOutputBuffer(window.vars);
  {
    const Hourglass hourglass(window.Screen);
    // The result of the run is not checked, so whatever did get extracted is still offered.
    RunOrReport(window, ExtractEntriesCommand(window.vars.ArchivePath, *folder, entries));
  }

  std::vector<fs::path> offered;
  for (const std::string& entry : entries) {
    const std::optional<fs::path> place = PlaceOf(*folder, entry);
    if (!place) continue;
    bool covered = false;
    // Skips a place inside one already offered, such as a file picked after its own folder entry.
    for (const fs::path& earlier : offered) covered = covered || Inside(*place, earlier);
    if (covered) continue;
    // A folder entry picked after some of its own files takes their place.
    std::erase_if(offered, [&](const fs::path& earlier) { return Inside(earlier, *place); });
    offered.push_back(*place);
  }
  std::vector<std::string> paths;
  for (const fs::path& place : offered) paths.push_back(place.string());
  return paths;
}

}  // namespace kobiki
