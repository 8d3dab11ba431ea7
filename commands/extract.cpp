#include "commands/extract.h"

#include <string>

#include "archiver/hourglass.h"
#include "archiver/shown_progress.h"
#include "commands/command_lines.h"
#include "commands/entry_of_row.h"
#include "commands/prepare_output_buffer.h"
#include "commands/run_or_report.h"
#include "text/path_pieces.h"

namespace kobiki {
namespace {

constexpr char kFilter[] = "全てのﾌｧｲﾙ(*.*)|*.*|";
constexpr char kTitle[] = "作業ディレクトリ";
constexpr char kExtracting[] = "解凍しています";

// The text of row 0, or empty text for an empty list.
std::string FirstRowText(const ListBox& list) {
  return list.RowCount() > 0 ? list.Row(0).text : std::string();
}

// Settings both commands make; the rest stay as an earlier use left them.
void SetCommonSettings(CommonDialog& dialog) {
  dialog.Filter = kFilter;
  dialog.DialogTitle = kTitle;
  dialog.Flags = CommonDialog::kFlagHideReadOnly;
  dialog.CancelError = true;
}

}  // namespace

void ExtractSelected(Window& window) {
  CommonDialog& dialog = window.CMDialog1;
  SetCommonSettings(dialog);
  // Row 0 ends in its time ("12:40:41"), so the proposal is a name such
  // as "40:41"; it is only ever a plain name in the folder the dialog shows.
  dialog.FileName = PlainName(TrimBlanks(LastCharacters(FirstRowText(window.List1), 6)));
  if (dialog.ShowSave() != 0) return;

  PrepareOutputBuffer(window.vars);
  const Hourglass hourglass(window.Screen);
  const ShownProgress progress(window, kExtracting, SelectedBytes(window.List1));
  const std::string folderText = FolderTextOf(dialog.FileName);
  for (const std::string& entry : SelectedEntries(window.List1)) {
    if (progress.Cancelled()) break;
    RunOrReport(window, ExtractEntryCommand(window.vars.ArchivePath, folderText, entry));
  }
}

void ExtractAll(Window& window) {
  CommonDialog& dialog = window.CMDialog1;
  SetCommonSettings(dialog);
  // Only a proposal: the commands use the folder of what is confirmed.
  dialog.FileName = PlainName(TrimBlanks(FirstCharacters(FirstRowText(window.List1), 12)));
  dialog.InitDir = window.vars.Words[1];
  if (dialog.ShowSave() != 0) return;

  PrepareOutputBuffer(window.vars);
  const Hourglass hourglass(window.Screen);
  const ShownProgress progress(window, kExtracting, AllEntryBytes(window.List1).original);
  RunOrReport(window, ExtractAllCommand(window.vars.ArchivePath, FolderTextOf(dialog.FileName)));
}

}  // namespace kobiki
