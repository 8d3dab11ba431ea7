// Rows dragged out of the window to a file manager: their entries are
// extracted into a private folder and the drop offers those files.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "archiver/ports.h"

namespace kobiki {

// The private folders of dragged entries. A file manager copies the files
// after the drop has returned, at its own pace, so every folder is kept
// until its owner (the window) goes, at the end of the program, and is
// then removed with all it holds.
class DragFolders {
 public:
  DragFolders() = default;
  ~DragFolders();
  DragFolders(const DragFolders&) = delete;
  DragFolders& operator=(const DragFolders&) = delete;

  // A new empty folder of mode 0700 inside `parent` (made when missing),
  // named kobiki-drag-XXXXXX. On failure returns no value and puts the
  // reason into *error.
  std::optional<std::string> Make(const std::string& parent, std::string* error);

  const std::vector<std::string>& folders() const { return folders_; }

 private:
  std::vector<std::string> folders_;
};

// Extracts the entries of the selected rows, in one archiver run under the
// hourglass, into a new folder of `folders` inside the temporary folder
// (that of ReadmePath). Returns what the drop offers: the extracted files
// and folders in row order, each once, none inside another. A failed run
// shows "err" with the engine's sentence and what was extracted is still
// offered; a folder that cannot be made shows "err" with the reason.
std::vector<std::string> ExtractSelectedForDrag(Window& window, DragFolders& folders);

}  // namespace kobiki
