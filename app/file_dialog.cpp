#include "app/file_dialog.h"

#include <QFileDialog>
#include <QFileInfo>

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
  if (!initDir.empty()) {
    // ExtractAll starts in the first command-line word, often a file.
    const QFileInfo folder(QString::fromStdString(initDir));
    return folder.isFile() ? folder.absolutePath() : folder.filePath();
  }
  const QFileInfo file(QString::fromStdString(fileName));
  if (fileName.find('/') != std::string::npos) return file.absolutePath();
  return {};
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
  const QString folder = StartFolderOf(InitDir, FileName);
  if (!folder.isEmpty()) dialog.setDirectory(folder);
  const QString proposal = QFileInfo(QString::fromStdString(FileName)).fileName();
  // A pattern such as "*.LZH" is what the filter already shows, not a name.
  if (!proposal.isEmpty() && !HoldsWildcards(proposal)) dialog.selectFile(proposal);
  if (!DefaultExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(DefaultExt));

  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    if (CancelError) return kCancelled;
    FileName.clear();
    return 0;
  }
  FileName = dialog.selectedFiles().first().toStdString();
  const int chosenFilter = IndexOfShownFilter(nameFilters, dialog.selectedNameFilter());
  if (chosenFilter >= 0) FilterIndex = chosenFilter + 1;
  return 0;
}

}  // namespace kobiki
