// The window's side of drag and drop: the files a drag names, the drag
// data of extracted entries, and the yes/no box that asks before adding.
#pragma once

#include <string>
#include <vector>

#include "commands/drop_files.h"

class QMimeData;
class QWidget;

namespace kobiki {

// The local files a drag names (text/uri-list), as paths in the file
// system's encoding. Empty when it names none, or anything that is not a
// local file (such a drop is refused whole rather than in part), and for
// rows dragged out of our own list: dropped back on the window they would
// be added to the archive they came from.
std::vector<std::string> DroppedFiles(const QMimeData& data);

// Drag data offering `files` (text/uri-list), owned by the caller, marked
// as ours.
QMimeData* DragDataForFiles(const std::vector<std::string>& files);

// A modal box captioned "Kobiki" with Yes and No; No is the default, so
// that Enter does not change an archive.
class YesNoBox : public Question {
 public:
  explicit YesNoBox(QWidget* parent) : parent_(parent) {}
  bool AskYesNo(const std::string& text) override;

 private:
  QWidget* parent_;
};

}  // namespace kobiki
