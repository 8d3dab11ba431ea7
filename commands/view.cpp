#include "commands/view.h"

#include <string>

#include "archiver/hourglass.h"
#include "archiver/shown_progress.h"
#include "commands/command_lines.h"
#include "commands/entry_of_row.h"
#include "commands/prepare_output_buffer.h"
#include "commands/run_or_report.h"
#include "commands/temporary_folder.h"
#include "text/path_pieces.h"

namespace kobiki {
namespace {

// The program of the editor command line: the prefix without its blank.
std::string ProgramOf(const std::string& editorPrefix) {
  return editorPrefix.ends_with(' ') ? editorPrefix.substr(0, editorPrefix.size() - 1)
                                     : editorPrefix;
}

// Creates the temporary folder when missing and makes it the current
// folder; on failure says why, once, and the command does nothing more.
bool EnterTemporaryFolder(Window& window, const std::string& folder) {
  std::string error;
  if (!EnsureTemporaryFolder(folder, &error)) {
    window.Messages.Show("err", error);
    return false;
  }
  if (!window.Folder.ChangeTo(folder)) {
    window.Messages.Show("err", "cannot make " + folder + " the current folder");
    return false;
  }
  return true;
}

void StartEditor(Window& window, const std::string& program, const std::string& filePath) {
  std::string error;
  if (!window.Programs.Start(program, filePath, &error)) window.Messages.Show("err", error);
}

void ViewEntries(Window& window, const std::string& folderText, const std::string& program) {
  const ShownProgress progress(window, "解凍しています", SelectedBytes(window.List1));
  for (const std::string& entry : SelectedEntries(window.List1)) {
    if (progress.Cancelled()) break;
    // After a failed extraction the path holds an older copy, nothing, or
    // something planted there (a link out of the folder): never the entry,
    // so no editor is opened on it.
    if (RunOrReport(window, ExtractEntryCommand(window.vars.ArchivePath, folderText, entry))) {
      StartEditor(window, program, folderText + "/" + entry);
    }
  }
}

}  // namespace

void ViewSelected(Window& window, const std::string& editorPrefix) {
  PrepareOutputBuffer(window.vars);
  const Hourglass hourglass(window.Screen);
  const std::string folder = TemporaryFolderOf(window.vars.ReadmePath);
  if (EnterTemporaryFolder(window, folder)) {
    ViewEntries(window, StripTrailingBackslash(folder), ProgramOf(editorPrefix));
  }
}

}  // namespace kobiki
