// Whole files in and out, and taking stock of what a run left on disk:
// every test that extracts, adds or rewrites checks files the same way.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kobiki::testing {

// The whole file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);
// The whole file as bytes; throws std::runtime_error when it cannot be
// read, for tests whose input must be there (the corpus).
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path);

// Writes `bytes` to `path`, replacing it, and makes its missing folders.
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
// A shell script (`body` after a "#!/bin/sh" line) that may be run.
void WriteScript(const std::filesystem::path& path, const std::string& body);

// lstat: about the path itself, never where a final link leads.
bool Exists(const std::filesystem::path& path);
bool IsFile(const std::filesystem::path& path);
bool IsFolder(const std::filesystem::path& path);
bool IsLink(const std::filesystem::path& path);
// Size of the file itself; nullopt when there is none.
std::optional<std::uint64_t> FileSize(const std::filesystem::path& path);
// Permission bits (07777) of what the path leads to; nullopt when missing.
std::optional<mode_t> ModeOf(const std::filesystem::path& path);

// Every file and link below `folder`, as relative paths, sorted.
std::vector<std::string> FilesBelow(const std::filesystem::path& folder);
// Names in `folder` itself (not below), sorted; none when it is missing.
std::vector<std::string> NamesIn(const std::filesystem::path& folder);
// Names in `folder` that start with '.': the engine's temporary files.
std::vector<std::string> HiddenFiles(const std::filesystem::path& folder);

// Every regular file below `folder` (none when it is missing): relative
// path, lower-cased, -> contents. Other archivers lower-case MS-DOS names,
// so extractions are compared without case.
std::map<std::string, std::string> RegularFilesWithoutCase(const std::filesystem::path& folder);

}  // namespace kobiki::testing
