#include "commands/delete_entries.h"

#include <set>
#include <string>

#include "archiver/hourglass.h"
#include "archiver/shown_progress.h"
#include "commands/command_lines.h"
#include "commands/entry_of_row.h"
#include "commands/prepare_output_buffer.h"
#include "commands/run_or_report.h"

namespace kobiki {
namespace {

using EntrySet = std::set<std::string>;

// Deletes the entry of every selected row and gives the entries now gone.
// A listed path names every entry that has it, so one run removes them
// all and a second row with the same path needs no run of its own.
// A cancel stops the pass: the archive being rewritten stays as it was,
// and the entries of earlier runs are gone.
EntrySet DeletePass(Window& window) {
  EntrySet deleted;
  const std::string folderText = FolderTextOf(window.CMDialog1.FileName);
  const std::vector<std::string> entries = SelectedEntries(window.List1);
  // Each run copies what the archive keeps: about its packed bytes.
  const ShownProgress progress(window, "削除しています",
                               AllEntryBytes(window.List1).packed * entries.size());
  for (const std::string& entry : entries) {
    if (progress.Cancelled()) break;
    if (deleted.count(entry)) continue;
    if (RunOrReport(window, DeleteEntryCommand(window.vars.ArchivePath, folderText, entry))) {
      deleted.insert(entry);
    }
  }
  return deleted;
}

// Whether row `index` must leave the list: its entry is gone. An
// unselected row leaves too when it carries a listed path that was
// deleted, since the run removed every entry with that path.
bool EntryGone(const ListBox& list, int index, const EntrySet& deleted) {
  const ListRow& row = list.Row(index);
  const std::optional<std::string> entry = EntryOfRow(row);
  if (!entry || !deleted.count(*entry)) return false;
  return list.IsSelected(index) || row.entryPath.has_value();
}

// Goes from the end so that the indexes still to visit stay valid.
void RemovalPass(ListBox& list, const EntrySet& deleted) {
  for (int i = list.RowCount() - 1; i >= 0; --i) {
    if (EntryGone(list, i, deleted)) list.RemoveRow(i);
  }
}

}  // namespace

void DeleteSelected(Window& window) {
  PrepareOutputBuffer(window.vars);
  const Hourglass hourglass(window.Screen);
  RemovalPass(window.List1, DeletePass(window));
}

}  // namespace kobiki
