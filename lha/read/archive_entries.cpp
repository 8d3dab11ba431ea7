/*
 * Reads every header of an archive into memory through ArchiveReader and keeps the reader open, so
 * commands can later read entry data; also lists the entries' paths.
 */
#include "lha/read/archive_entries.h"

namespace lha {

ArchiveEntries ReadArchiveEntries(const std::string& path) {
  ArchiveEntries result;
  ArchiveError error;
  result.reader = ArchiveReader::Open(path, error);
  if (!result.reader) {
    result.damage = error;
    return result;
  }
  Entry entry;
  while (true) {
    const ArchiveReader::Step step = result.reader->Next(entry, error);
    if (step == ArchiveReader::Step::kEnd) break;
    // A damaged header ends the walk but keeps both the reader and the entries read before it.
    if (step == ArchiveReader::Step::kError) {
      result.damage = error;
      break;
    }
    entry.rawHeader.clear();  // commands here never copy headers; keep memory small
    entry.rawHeader.shrink_to_fit();
    result.entries.push_back(std::move(entry));
  }
  return result;
}

std::vector<std::string> ListedPaths(const std::vector<Entry>& entries) {
  std::vector<std::string> paths;
  paths.reserve(entries.size());
  for (const Entry& entry : entries) paths.push_back(entry.path);
  return paths;
}

}  // namespace lha
