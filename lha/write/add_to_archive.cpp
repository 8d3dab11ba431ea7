/*
 * Carries out the add command as one archive rewrite run through RunChange. It plans the new
 * items, announces the progress total, and sets the order of old and new entries. It then lists
 * the new files the prepacker may take ahead. Finally it writes the leading bytes, then each step
 * in order, then calls FinishRewrite.
 */
#include <map>

#include "lha/progress.h"
#include "lha/result.h"
#include "lha/write/add_plan.h"
#include "lha/write/archive_rewrite.h"
#include "lha/write/change_frame.h"
#include "lha/write/change_requests.h"
#include "lha/write/entry_packer.h"
#include "lha/write/existing_archive.h"
#include "lha/write/write_failure.h"

namespace lha {
namespace {

void WriteItem(const PlannedItem& item, PackMethod method, ArchiveRewrite& out,
               FilePrepacker& prepacker) {
  switch (item.kind) {
    case PlannedItem::Kind::kFile:
      PackFileEntry(item.sourcePath, item.info, item.stored, method, out, &prepacker);
      break;
    case PlannedItem::Kind::kFolder:
      PackFolderEntry(item.info, item.stored, out);
      break;
    case PlannedItem::Kind::kSymlink:
      PackSymlinkEntry(item.info, item.stored, out);
      break;
  }
}

std::string ComparablePath(std::string path) {
  while (!path.empty() && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

ArchiveError AddToArchive(const AddRequest& request) {
  return RunChange([&] {
    if (request.files.empty()) throw WriteFailure(kUnlhaBadCommand, "No file to add was given.");
    const ExistingArchive existing(request.archive);
    const std::vector<PlannedItem> plan =
        PlanAdd({request.archive, existing.identity(), request.baseFolder, request.files});

    std::map<std::string, std::size_t> planned;  // stored path -> item
    for (std::size_t i = 0; i < plan.size(); ++i) planned.emplace(plan[i].storedPath, i);
    std::vector<bool> written(plan.size(), false);

    // Old entries that are kept count their header plus packed bytes, since they are copied as
    // they are. New files count their size on disk. Folders, links and replaced entries add
    // nothing.
    for (const Entry& entry : existing.entries()) {
      if (entry.path.empty() || !planned.contains(ComparablePath(entry.path))) {
        ProgressAddTotal(entry.headerSize + entry.packedSize);
      }
    }
    for (const PlannedItem& item : plan) {
      if (item.kind == PlannedItem::Kind::kFile)
        ProgressAddTotal(static_cast<std::uint64_t>(item.info.st_size));
    }
    // The new archive in order: each old entry copied, or the new entry
    // that takes the place of the first old one of its path; then the
    // other new entries.
    struct Step {
      const Entry* copy = nullptr;
      std::size_t item = 0;  // when not copying
    };
    std::vector<Step> steps;
    for (const Entry& entry : existing.entries()) {
      const auto replacing = planned.find(ComparablePath(entry.path));
      // An entry with an empty path is never replaced. Only the first old entry of a path is
      // replaced; a later old entry with the same path takes neither branch and is dropped.
      if (entry.path.empty() || replacing == planned.end()) {
        steps.push_back({&entry});
      } else if (!written[replacing->second]) {
        steps.push_back({nullptr, replacing->second});
        written[replacing->second] = true;
      }
    }
    for (std::size_t i = 0; i < plan.size(); ++i) {
      if (!written[i]) steps.push_back({nullptr, i});
    }
    // The files the prepacker may handle, listed in the order they will be written.
    std::vector<std::pair<std::string, std::uint64_t>> ahead;
    for (const Step& step : steps) {
      const PlannedItem& item = plan[step.item];
      if (!step.copy && item.kind == PlannedItem::Kind::kFile &&
          FilePrepacker::Suits(item.info, request.method)) {
        ahead.emplace_back(item.sourcePath, static_cast<std::uint64_t>(item.info.st_size));
      }
    }

    ArchiveRewrite out(request.archive);
    FilePrepacker prepacker(request.method);
    existing.CopyLeadingBytes(out);
    prepacker.Plan(ahead);
    for (const Step& step : steps) {
      if (step.copy) {
        existing.CopyEntry(*step.copy, out);
      } else {
        WriteItem(plan[step.item], request.method, out, prepacker);
      }
    }
    FinishRewrite(existing, out);
  });
}

}  // namespace lha
