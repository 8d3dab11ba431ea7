/*
 * Runs the t command. It reads the archive's entries, selects them by the names given, and decodes
 * each selected entry into a sink that keeps nothing, so only CRC and data errors show up. The
 * result is the first failure's code, and every failure adds its own sentence. Damage found while
 * reading the archive is reported after the entries that could still be read have been tested.
 */
#include "lha/commands.h"
#include "lha/progress.h"
#include "lha/read/archive_entries.h"
#include "lha/read/entry_data.h"
#include "lha/read/name_match.h"
#include "lha/result.h"

namespace lha {

std::int32_t RunTest(const Command& command, std::string& output) {
  if (!command.switches.empty()) {
    output += "The switch " + command.switches.front() + " is not known to the command t.\n";
    return kUnlhaBadCommand;
  }
  ArchiveEntries archive = ReadArchiveEntries(command.archive);
  if (!archive.reader) {
    output += archive.damage->message + "\n";
    return archive.damage->code;
  }
  std::int32_t result = kUnlhaOk;
  // Keeps the code of the first failure only, but appends every sentence, so later failures are
  // still listed.
  auto fail = [&](std::int32_t code, const std::string& sentence) {
    if (result == kUnlhaOk) result = code;
    output += sentence + "\n";
  };
  const Selection selection = SelectEntries(ListedPaths(archive.entries), command.names);
  for (std::size_t i = 0; i < archive.entries.size(); ++i) {
    // All selected sizes are added before any entry is decoded, so progress has its full total
    // from the start.
    if (selection.selected[i]) ProgressAddTotal(archive.entries[i].originalSize);
  }
  std::size_t tested = 0;
  for (std::size_t i = 0; i < archive.entries.size(); ++i) {
    if (!selection.selected[i]) continue;
    DiscardSink sink;
    ProgressBeginEntry(archive.entries[i].path);
    const ArchiveError error = ReadEntryData(*archive.reader, archive.entries[i], sink);
    // Cancelling returns at once: any failure code already recorded and all remaining entries are
    // dropped.
    if (error.code == kUnlhaCancelled) {
      output += std::string(kCancelledSentence) + "\n";
      return kUnlhaCancelled;
    }
    if (error.code != kUnlhaOk) fail(error.code, error.message);
    ++tested;
  }
  if (archive.damage) fail(archive.damage->code, archive.damage->message);
  for (const std::string& name : selection.unmatched)
    fail(kUnlhaNothingMatched, "No entry matches \"" + name + "\".");
  // The summary line appears only when nothing failed, including unmatched names.
  if (result == kUnlhaOk)
    output += std::to_string(tested) + " entries tested; every CRC matches.\n";
  return result;
}

}  // namespace lha
