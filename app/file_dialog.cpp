#include "app/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "text/path_pieces.h"

namespace kobiki {
namespace {

// "*.LZH" -> "*.[lL][zZ][hH]"; "*.*" -> "*".
QString CaseBlindPattern(QString pattern) {
  pattern = pattern.trimmed();
  if (pattern == "*.*") return "*";
  QString blind;
  for (QChar c : pattern) {
    if (c.isLetter() && c.toLower() != c.toUpper()) {
      blind += '[' + QString(c.toLower()) + QString(c.toUpper()) + ']';
    } else {
      blind += c;
    }
  }
  return blind;
}

// The dialog shows, and reports, each filter without its patterns.
int IndexOfShownFilter(const QStringList& nameFilters, const QString& shown) {
  for (int i = 0; i < nameFilters.size(); ++i) {
    const QString& filter = nameFilters[i];
    if (filter == shown || filter.left(filter.lastIndexOf(" (")).trimmed() == shown.trimmed()) {
      return i;
    }
  }
  return -1;
}

bool HoldsWildcards(const QString& name) { return name.contains('*') || name.contains('?'); }

// `folder` (absolute) or the nearest folder above it that exists: Qt's
// dialog left on a missing one stands nowhere, or in its resource root.
QString ExistingFolder(QString folder) {
  // A text still relative here means the current folder is gone (a view
  // moved into a folder since removed): the home folder stands in.
  if (!folder.startsWith('/')) folder = QDir::homePath();
  while (!QFileInfo(folder).isDir() && folder.size() > 1) {
    folder = QString::fromStdString(DirectoryOf(folder.toStdString()));
  }
  return folder;
}

}  // namespace

QStringList NameFiltersOf(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split('|');
  QStringList nameFilters;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& pattern : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
      patterns << CaseBlindPattern(pattern);
    }
    if (patterns.isEmpty()) patterns << "*";
    nameFilters << parts[i] + " (" + patterns.join(' ') + ")";
  }
  return nameFilters;
}

QString StartFolderOf(const std::string& initDir, const std::string& fileName) {
  // Absolute before Qt sees them: Qt's file classes read a text starting
  // with ':' as a resource path.
  if (!initDir.empty()) {
    // ExtractAll starts in the first command-line word, often a file.
    const QFileInfo folder(QString::fromStdString(AbsolutePath(initDir)));
    return folder.isFile() ? folder.absolutePath() : folder.filePath();
  }
  if (fileName.find('/') != std::string::npos) {
    return QString::fromStdString(DirectoryOf(AbsolutePath(fileName)));
  }
  return {};
}

QString ChosenPath(const QString& shownFolder, const QString& selected) {
  // Qt keeps a typed name starting with ':' as a resource path; in the
  // program it is a name like any other, in the folder on the screen.
  const QString folder = shownFolder.startsWith('/') ? shownFolder : QDir::currentPath();
  if (selected.startsWith('/')) return QDir::cleanPath(selected);
  return QDir::cleanPath(folder + '/' + selected);
}

int FileDialog::ShowOpen() { return Show(false); }
int FileDialog::ShowSave() { return Show(true); }

int FileDialog::Show(bool save) {
  QFileDialog dialog(parent_, QString::fromStdString(DialogTitle));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setOption(QFileDialog::DontConfirmOverwrite, (Flags & kFlagOverwritePrompt) == 0);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Neither form insists that the file exists: commands check that themselves.
  dialog.setFileMode(QFileDialog::AnyFile);

  const QStringList nameFilters = NameFiltersOf(Filter);
  if (!nameFilters.isEmpty()) {
    dialog.setNameFilters(nameFilters);
    if (FilterIndex >= 1 && FilterIndex <= nameFilters.size()) {
      dialog.selectNameFilter(nameFilters[FilterIndex - 1]);
    }
  }
  QString folder = StartFolderOf(InitDir, FileName);
  // Left unset, the dialog shows the folder of the last confirmation, and
  // the current folder on first use.
  if (folder.isEmpty()) folder = lastFolder_.isEmpty() ? QDir::currentPath() : lastFolder_;
  folder = ExistingFolder(folder);
  dialog.setDirectory(folder);
  // The folder on the screen is always one of the file system's: Qt's own
  // resource root (":") is no place to extract to or read from.
  QObject::connect(&dialog, &QFileDialog::directoryEntered, &dialog,
                   [&dialog, folder](const QString& entered) {
                     if (!entered.startsWith('/')) dialog.setDirectory(folder);
                   });
  const QString proposal = QString::fromStdString(PlainName(FileName));
  // A pattern such as "*.LZH" is what the filter already shows, not a name.
  if (!proposal.isEmpty() && !HoldsWildcards(proposal)) dialog.selectFile(proposal);
  if (!DefaultExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(DefaultExt));

  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    if (CancelError) return kCancelled;
    FileName.clear();
    return 0;
  }
  const QString chosen =
      ChosenPath(dialog.directory().absolutePath(), dialog.selectedFiles().first());
  FileName = chosen.toStdString();
  lastFolder_ = QString::fromStdString(DirectoryOf(FileName));
  const int chosenFilter = IndexOfShownFilter(nameFilters, dialog.selectedNameFilter());
  if (chosenFilter >= 0) FilterIndex = chosenFilter + 1;
  return 0;
}

}  // namespace kobiki
