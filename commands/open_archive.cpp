#include "commands/open_archive.h"

#include "archiver/list_archive.h"

namespace kobiki {

void OpenArchive(Window& window) {
  CommonDialog& dialog = window.CMDialog1;
  dialog.Filter = "Lhaﾌｧｲﾙ (*.LZH)|*.LZH|全てのﾌｧｲﾙ(*.*)|*.*|";
  dialog.FileName = "*.LZH";
  dialog.DialogTitle = "Lhaﾌｧｲﾙを読込み";
  dialog.FilterIndex = 1;
  dialog.Flags = CommonDialog::kFlagOverwritePrompt | CommonDialog::kFlagHideReadOnly;
  dialog.CancelError = true;

  const int code = dialog.ShowOpen();
  if (code == 0) {
    window.vars.ArchivePath = dialog.FileName;
  } else if (code == CommonDialog::kCancelled) {
    window.vars.ArchivePath.clear();
  }
  if (!window.vars.ArchivePath.empty()) ListArchive(window);
}

}  // namespace kobiki
