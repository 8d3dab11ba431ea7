// Files dropped on the window: an archive is opened, anything else is added
// to the open archive once the user agrees.
#pragma once

#include <string>
#include <vector>

#include "archiver/ports.h"

namespace kobiki {

// A question the user answers with yes or no; the window asks it in a
// modal box.
class Question {
 public:
  virtual ~Question() = default;
  // True when the user answers yes.
  virtual bool AskYesNo(const std::string& text) = 0;
};

enum class DropMeaning { kNothing, kOpenArchive, kAddFiles };

// What dropping `files` (local paths) on the window means. One file that
// names an archive is opened, as start-up opens one argument; with an
// archive open, anything else is added to it; with none open, one file is
// opened whatever its name (it may be an archive by content) and several
// mean nothing, since there is no archive to add them to.
DropMeaning MeaningOfDrop(const std::vector<std::string>& files, const std::string& archivePath);

// The question asked before `files` are added to `archive`.
std::string AddDroppedFilesQuestion(const std::string& archive,
                                    const std::vector<std::string>& files);

// Acts on a drop. Opening works as OPEN does for a confirmed file. Adding
// asks first; on yes every file goes in with one archiver run, so the
// archive is rewritten once however many files there are, and then the
// list is read again. A failed run shows "err" with the engine's sentence
// and leaves the archive as it was. A folder is added with its whole tree.
void DropFiles(Window& window, Question& question, const std::vector<std::string>& dropped);

}  // namespace kobiki
