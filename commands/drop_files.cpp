#include "commands/drop_files.h"

#include "archiver/hourglass.h"
#include "archiver/list_archive.h"
#include "commands/command_lines.h"
#include "commands/open_archive.h"
#include "commands/prepare_output_buffer.h"
#include "commands/run_or_report.h"

namespace kobiki {
namespace {

// Enough names to recognise the drop; the rest are counted.
constexpr std::size_t kNamesShown = 10;

// A folder may be handed over as "dir/", which the engine would read as a
// base folder rather than a file to add.
std::string WithoutClosingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string LastComponent(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

DropMeaning MeaningOfDrop(const std::vector<std::string>& files, const std::string& archivePath) {
  if (files.empty()) return DropMeaning::kNothing;
  if (files.size() == 1 && NamesAnArchive(files[0])) return DropMeaning::kOpenArchive;
  if (!archivePath.empty()) return DropMeaning::kAddFiles;
  return files.size() == 1 ? DropMeaning::kOpenArchive : DropMeaning::kNothing;
}

std::string AddDroppedFilesQuestion(const std::string& archive,
                                    const std::vector<std::string>& files) {
  // Files are stored under their own names and folders with their trees,
  // so the names shown are the ones the entries get.
  std::string text = "書庫に次の " + std::to_string(files.size()) + " 個を追加しますか?\n\n";
  for (std::size_t i = 0; i < files.size() && i < kNamesShown; ++i) {
    text += "  " + LastComponent(files[i]) + "\n";
  }
  if (files.size() > kNamesShown) {
    text += "  ほか " + std::to_string(files.size() - kNamesShown) + " 個\n";
  }
  text += "\n書庫: " + archive + "\n";
  text += "書庫の中に同じパスの項目があるときは、その項目を置き換えます。";
  return text;
}

void DropFiles(Window& window, Question& question, const std::vector<std::string>& dropped) {
  std::vector<std::string> files;
  for (const std::string& path : dropped) files.push_back(WithoutClosingSlashes(path));
  switch (MeaningOfDrop(files, window.vars.ArchivePath)) {
    case DropMeaning::kNothing:
      return;
    case DropMeaning::kOpenArchive:
      OpenArchiveAt(window, files[0]);
      return;
    case DropMeaning::kAddFiles:
      break;
  }
  if (!question.AskYesNo(AddDroppedFilesQuestion(window.vars.ArchivePath, files))) return;

  PrepareOutputBuffer(window.vars);
  bool added;
  {
    const Hourglass hourglass(window.Screen);
    added = RunOrReport(window, AddFilesCommand(window.vars.ArchivePath, files));
  }
  if (added) ListArchive(window);
}

}  // namespace kobiki
