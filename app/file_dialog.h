// CMDialog1: the one file dialog every file choice goes through.
//
// The settings live on this object (CommonDialog's fields) from one use to
// the next; each Show builds Qt's own file dialog from them, never the
// desktop's native one, so the dialog looks and behaves the same on every
// desktop and Qt's Japanese translation labels its buttons.
#pragma once

#include <QString>
#include <QStringList>
#include <string>

#include "archiver/ports.h"

class QWidget;

namespace kobiki {

class FileDialog : public CommonDialog {
 public:
  explicit FileDialog(QWidget* parent) : parent_(parent) {}

  int ShowOpen() override;
  int ShowSave() override;

 private:
  int Show(bool save);
  QWidget* parent_;
  QString lastFolder_;  // of the last confirmed path
};

// Qt's name filters for a "description|pattern|description|pattern|" text:
// "description (patterns)", one for each pair. "*.*" (every file) becomes
// "*", and letters match in either case, as the program's first platform
// matched "*.LZH". Several patterns of one pair may be split by ";".
QStringList NameFiltersOf(const std::string& filter);

// The folder the dialog opens in: InitDir when set (its folder when it
// names a file), else the folder of a FileName that holds one, else empty
// (Qt's default, the current folder).
QString StartFolderOf(const std::string& initDir, const std::string& fileName);

// The full path confirmed in the dialog: what Qt selected when it is an
// absolute path of the file system, else that text as a name in the folder
// shown (the current folder when the dialog stood in Qt's resource root).
QString ChosenPath(const QString& shownFolder, const QString& selected);

}  // namespace kobiki
