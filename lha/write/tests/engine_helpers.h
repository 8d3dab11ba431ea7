// Running engine command lines and reading back what they wrote, for the
// tests of "a" and "d".
#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lha/read/archive_reader.h"
#include "lha/unlha.h"

namespace lha::testing {

struct RunResult {
  int code;
  std::string output;
};

inline RunResult RunEngine(const std::string& commandLine) {
  std::vector<char> buffer(1 << 16, '\0');
  const int code = Unlha(0, commandLine.c_str(), buffer.data(), static_cast<int>(buffer.size()));
  return {code, buffer.data()};
}

// A word for the engine's command line: quoted, with quotes doubled.
inline std::string Quote(const std::string& word) {
  std::string out = "\"";
  for (char c : word) {
    out += c;
    if (c == '"') out += '"';
  }
  return out + "\"";
}

// Every entry, read with the engine's own reader; fails the test on a
// damaged archive.
inline std::vector<Entry> ReadEntries(const std::string& archive) {
  ArchiveError error;
  auto reader = ArchiveReader::Open(archive, error);
  if (!reader) throw std::runtime_error(error.message);
  std::vector<Entry> entries;
  Entry entry;
  for (;;) {
    const auto step = reader->Next(entry, error);
    if (step == ArchiveReader::Step::kError) throw std::runtime_error(error.message);
    if (step == ArchiveReader::Step::kEnd) return entries;
    entries.push_back(entry);
  }
}

inline std::vector<std::string> Paths(const std::vector<Entry>& entries) {
  std::vector<std::string> paths;
  for (const Entry& e : entries) paths.push_back(e.path);
  return paths;
}

// The stored bytes of one entry (header and packed data).
inline std::string EntryBytes(const std::string& archiveBytes, const Entry& e) {
  return archiveBytes.substr(e.headerOffset, e.headerSize + e.packedSize);
}

}  // namespace lha::testing
