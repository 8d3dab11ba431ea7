// Reading back what "a" and "d" wrote, with the engine's own reader.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "lha/read/archive_entries.h"

namespace lha::testing {

// Every entry; throws, failing the test, on a damaged archive.
inline std::vector<Entry> ReadEntries(const std::string& archive) {
  ArchiveEntries read = ReadArchiveEntries(archive);
  if (read.damage) throw std::runtime_error(read.damage->message);
  return std::move(read.entries);
}

// The stored bytes of one entry (header and packed data).
inline std::string EntryBytes(const std::string& archiveBytes, const Entry& e) {
  return archiveBytes.substr(e.headerOffset, e.headerSize + e.packedSize);
}

}  // namespace lha::testing
