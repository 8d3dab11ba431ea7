/*
 * Deletes entries by writing the archive again without them. It reads the existing entries and
 * selects them by name, and it refuses if any name matches nothing. It then copies the leading
 * bytes and each unselected entry into a new version, and FinishRewrite adds the trailing bytes
 * and swaps the new version in.
 */
#include "lha/progress.h"
#include "lha/read/name_match.h"
#include "lha/result.h"
#include "lha/write/archive_rewrite.h"
#include "lha/write/change_frame.h"
#include "lha/write/change_requests.h"
#include "lha/write/existing_archive.h"
#include "lha/write/write_failure.h"

namespace lha {

ArchiveError DeleteFromArchive(const std::string& archive, const std::vector<std::string>& names) {
  return RunChange([&] {
    // Checked before the archive is opened, so an empty request touches no file.
    if (names.empty()) throw WriteFailure(kUnlhaBadCommand, "No entry to delete was named.");
    const ExistingArchive existing(archive);
    if (!existing.exists()) {
      throw WriteFailure(kUnlhaNoArchive, "The archive \"" + archive + "\" does not exist.");
    }
    std::vector<std::string> listedPaths;
    // The paths keep the entries' order, so selection.selected[i] refers to existing.entries()[i]
    // in both loops below.
    for (const Entry& entry : existing.entries()) listedPaths.push_back(entry.path);
    const Selection selection = SelectEntries(listedPaths, names);
    // All or nothing: a name that selects nothing may be a typing error,
    // and the user should see it before anything is gone.
    if (!selection.unmatched.empty()) {
      throw WriteFailure(kUnlhaNothingMatched, "No entry matches \"" + selection.unmatched.front() +
                                                   "\"; the archive was not changed.");
    }

    // The total counts only the kept entries, header plus packed data, which is the range
    // CopyEntry copies and advances progress by.
    for (std::size_t i = 0; i < existing.entries().size(); ++i) {
      const Entry& entry = existing.entries()[i];
      if (!selection.selected[i]) ProgressAddTotal(entry.headerSize + entry.packedSize);
    }
    // The temporary file is created only after every check has passed, so a rejected request
    // leaves nothing beside the archive.
    ArchiveRewrite out(archive);
    existing.CopyLeadingBytes(out);
    for (std::size_t i = 0; i < existing.entries().size(); ++i) {
      if (!selection.selected[i]) existing.CopyEntry(existing.entries()[i], out);
    }
    FinishRewrite(existing, out);
  });
}

}  // namespace lha
