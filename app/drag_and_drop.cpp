/*
 * Converts between drag data and local file paths in both directions, and asks the yes/no question
 * before a drop changes an archive. Drags started here carry an extra, empty format, and
 * DroppedFiles looks for it so the window refuses its own rows.
 */
#include "app/drag_and_drop.h"

#include <QFile>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

#include "app/program_options.h"

namespace kobiki {
namespace {

// Only this format's presence matters; its data is always empty.
constexpr char kOwnRows[] = "application/x-kobiki-rows";

}  // namespace

std::vector<std::string> DroppedFiles(const QMimeData& data) {
  std::vector<std::string> files;
  if (!data.hasUrls() || data.hasFormat(kOwnRows)) return files;
  for (const QUrl& url : data.urls()) {
    // One non-local URL empties the whole result, dropping any paths already collected.
    if (!url.isLocalFile()) return {};
    files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
  }
  return files;
}

QMimeData* DragDataForFiles(const std::vector<std::string>& files) {
  QList<QUrl> urls;
  for (const std::string& file : files) {
    urls.append(QUrl::fromLocalFile(QFile::decodeName(QByteArray::fromStdString(file))));
  }
  auto* data = new QMimeData;
  data->setUrls(urls);
  data->setData(kOwnRows, QByteArray());
  return data;
}

bool YesNoBox::AskYesNo(const std::string& text) {
  QMessageBox box(QMessageBox::Question, kProductName, QString::fromStdString(text),
                  QMessageBox::Yes | QMessageBox::No, parent_);
  box.setDefaultButton(QMessageBox::No);
  return box.exec() == QMessageBox::Yes;
}

}  // namespace kobiki
