#include "commands/add_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "archiver/shown_progress.h"
#include "commands/command_lines.h"
#include "commands/prepare_output_buffer.h"
#include "commands/run_or_report.h"
#include "text/path_pieces.h"

namespace kobiki {
namespace {

constexpr char kFilter[] = "Lhaﾌｧｲﾙ (*.LZH)|*.LZH|全てのﾌｧｲﾙ(*.*)|*.*|";
constexpr char kTitle[] = "Lhaﾌｧｲﾙに書込み";

void MakeSettings(Window& window) {
  CommonDialog& dialog = window.CMDialog1;
  dialog.Filter = kFilter;
  dialog.FileName = "*.LZH";
  dialog.DefaultExt = "LZH";
  dialog.InitDir = DirectoryPrefix(window.vars.Words[1]);
  dialog.DialogTitle = kTitle;
  dialog.Flags = CommonDialog::kFlagHideReadOnly;
  dialog.CancelError = true;
}

// Bytes a file or a folder's tree holds; 0 for what cannot be read.
uint64_t BytesOf(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  if (path.empty()) return 0;
  if (fs::is_regular_file(path, error)) return fs::file_size(path, error);
  uint64_t bytes = 0;
  if (!fs::is_directory(path, error)) return 0;
  for (fs::recursive_directory_iterator it(path, error), end; !error && it != end;
       it.increment(error)) {
    if (it->is_regular_file(error)) bytes += it->file_size(error);
  }
  return bytes;
}

// Each run packs its file and copies the archive as it stands.
uint64_t BytesToAdd(const std::string& archive, const SharedVariables& vars, int lastWord) {
  uint64_t bytes = 0;
  for (int i = 1; i <= lastWord; ++i) bytes += BytesOf(vars.Words[i]) + BytesOf(archive);
  return bytes;
}

}  // namespace

void AddFilesToArchive(Window& window, int count) {
  MakeSettings(window);
  if (window.CMDialog1.ShowSave() != 0) return;

  // A buffer, so that a failed run can say which file and why.
  PrepareOutputBuffer(window.vars);
  const int lastWord = std::min(count, static_cast<int>(window.vars.Words.size()) - 1);
  const ShownProgress progress(window, "書庫に追加しています",
                               BytesToAdd(window.CMDialog1.FileName, window.vars, lastWord));
  for (int i = 1; i <= lastWord; ++i) {
    if (progress.Cancelled()) break;
    RunOrReport(window, AddFileCommand(window.CMDialog1.FileName, window.vars.Words[i]));
  }
}

}  // namespace kobiki
