// Whole files and file checks, on std::filesystem and lstat.
#include "testing/files.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kobiki::testing {
namespace {

// stat follows a final link and lstat describes the link itself; any nonzero return, whether the
// path is missing or cannot be read, gives nullopt, so the checks below answer false instead of
// failing.
std::optional<struct stat> StatOf(const std::filesystem::path& path, bool followLink) {
  struct stat info {};
  const int got = followLink ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
  if (got != 0) return std::nullopt;
  return info;
}

}  // namespace

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A stream that failed to open gives an empty range at once, so a missing file reads as the
  // empty string.
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  // Errors from making folders are dropped; if the folder is still missing, the open below fails
  // and the write does nothing.
  std::error_code ignored;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ignored);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void WriteScript(const std::filesystem::path& path, const std::string& body) {
  WriteFile(path, "#!/bin/sh\n" + body);
  ::chmod(path.c_str(), 0755);
}

bool Exists(const std::filesystem::path& path) { return StatOf(path, false).has_value(); }

bool IsFile(const std::filesystem::path& path) {
  const auto info = StatOf(path, false);
  return info && S_ISREG(info->st_mode);
}

bool IsFolder(const std::filesystem::path& path) {
  const auto info = StatOf(path, false);
  return info && S_ISDIR(info->st_mode);
}

bool IsLink(const std::filesystem::path& path) {
  const auto info = StatOf(path, false);
  return info && S_ISLNK(info->st_mode);
}

std::optional<std::uint64_t> FileSize(const std::filesystem::path& path) {
  const auto info = StatOf(path, false);
  if (!info) return std::nullopt;
  return static_cast<std::uint64_t>(info->st_size);
}

std::optional<mode_t> ModeOf(const std::filesystem::path& path) {
  // Unlike the checks above, this follows a final link. The mask keeps permission, setuid, setgid
  // and sticky bits and drops the type bits: a regular file with mode 0100644 gives 0644.
  const auto info = StatOf(path, true);
  if (!info) return std::nullopt;
  return info->st_mode & 07777;
}

std::vector<std::string> FilesBelow(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  std::error_code ignored;
  // A missing folder gives the end iterator at once, so the list comes back empty.
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // The iterator does not descend through links, so a link to a folder is listed as one entry,
    // like a link to a file.
    if (it->is_symlink(ignored) || it->is_regular_file(ignored)) {
      files.push_back(std::filesystem::relative(it->path(), folder).string());
    }
  }
  // Sorting makes the result independent of the order the file system returns entries in.
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code ignored;
  for (auto it = std::filesystem::directory_iterator(folder, ignored);
       it != std::filesystem::directory_iterator(); it.increment(ignored)) {
    // Every kind of entry is listed: files, folders, links and others.
    names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> HiddenFiles(const std::filesystem::path& folder) {
  std::vector<std::string> hidden;
  for (const std::string& name : NamesIn(folder)) {
    if (name.starts_with('.')) hidden.push_back(name);
  }
  return hidden;
}

std::map<std::string, std::string> RegularFilesWithoutCase(const std::filesystem::path& folder) {
  std::map<std::string, std::string> files;
  std::error_code ignored;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
    // is_regular_file follows links, so a link to a regular file would pass it; is_symlink drops
    // such links.
    if (!it->is_regular_file(ignored) || it->is_symlink(ignored)) continue;
    std::string path = std::filesystem::relative(it->path(), folder).string();
    // The cast to unsigned char keeps bytes above 0x7F from reaching tolower as negative values.
    for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Paths differing only in case share one key, and the one visited last wins.
    files[path] = ReadFile(it->path());
  }
  return files;
}

}  // namespace kobiki::testing
