#include "commands/add_files.h"

#include <algorithm>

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

}  // namespace

void AddFilesToArchive(Window& window, int count) {
  MakeSettings(window);
  if (window.CMDialog1.ShowSave() != 0) return;

  // A buffer, so that a failed run can say which file and why.
  PrepareOutputBuffer(window.vars);
  const int lastWord = std::min(count, static_cast<int>(window.vars.Words.size()) - 1);
  for (int i = 1; i <= lastWord; ++i) {
    RunOrReport(window, AddFileCommand(window.CMDialog1.FileName, window.vars.Words[i]));
  }
}

}  // namespace kobiki
