// All entries of an archive at once, for commands that select among them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "lha/read/archive_reader.h"

namespace lha {

struct ArchiveEntries {
  std::unique_ptr<ArchiveReader> reader;  // null when the archive could not be opened
  std::vector<Entry> entries;             // those read before any damage
  std::optional<ArchiveError> damage;     // a damaged header or truncated archive
};

// Opens and walks the archive. Without a reader, `damage` says why.
ArchiveEntries ReadArchiveEntries(const std::string& path);

// Listed paths of the entries, in order.
std::vector<std::string> ListedPaths(const std::vector<Entry>& entries);

}  // namespace lha
