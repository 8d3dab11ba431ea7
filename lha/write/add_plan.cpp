/*
 * Turns the add command's file words into an ordered list of items, and does every check before
 * the archive is touched. For each word, SourceOf picks where to read it, and StoredPathOf turns
 * its resolved absolute path into the stored name. Folders are expanded depth first in name order
 * by AddTree. Add rejects a repeated stored path, encodes the path (and a link's target) and keeps
 * the item. Any problem is thrown as a WriteFailure, which ends the plan.
 */
#include "lha/write/add_plan.h"

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <set>

#include "lha/result.h"
#include "lha/write/archive_rewrite.h"
#include "lha/write/write_failure.h"

namespace lha {
namespace {

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

[[noreturn]] void CannotRead(const std::string& path) {
  throw WriteFailure(kUnlhaReadFailed,
                     "Cannot read " + Quoted(path) + ": " + std::strerror(errno) + ".");
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string LastComponent(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Absolute form with the folders resolved but the last component kept, so
// a link named on the command line is still that link.
std::string Resolved(const std::string& path) {
  // Example: "sub/link/" is trimmed to "sub/link". Only "sub" goes through realpath (say it gives
  // "/w/sub"), and the result is "/w/sub/link". A word with no slash uses "." as its folder, and
  // "/x" uses "/".
  const std::string trimmed = WithoutTrailingSlashes(path);
  const auto slash = trimmed.rfind('/');
  const std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : trimmed.substr(0, slash));
  std::string name = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
  char buffer[PATH_MAX];
  if (realpath(folder.c_str(), buffer) == nullptr) CannotRead(path);
  std::string resolved = buffer;
  // "." and ".." are resolved in full, since they are not names to keep. For example, "a/.." gives
  // the realpath of "/w/a/..", which is "/w".
  if (name == "." || name == "..") {
    if (realpath(Join(resolved, name).c_str(), buffer) == nullptr) CannotRead(path);
    return buffer;
  }
  return Join(resolved, name);
}

class Planner {
 public:
  explicit Planner(const AddSources& sources) : sources_(sources) {
    // Only the last component is kept, so AddTree skips an entry with this name in any folder of
    // the tree.
    tempName_ = LastComponent(ArchiveRewrite::TemporaryPathFor(sources.archivePath));
    // The base folder is resolved the same way as each source, so the prefix test in StoredPathOf
    // compares like with like.
    if (!sources.baseFolder.empty()) base_ = Resolved(sources.baseFolder);
  }

  std::vector<PlannedItem> Run() {
    for (const std::string& word : sources_.files) AddArgument(word);
    // items_ is moved out, so Run is meant to be called once.
    return std::move(items_);
  }

 private:
  void AddArgument(const std::string& word) {
    if (word.empty()) throw WriteFailure(kUnlhaBadCommand, "An empty file name was given.");
    const std::string source = SourceOf(word);
    struct stat info {};
    // stat follows links, so a link named on the command line is added as the file or folder it
    // points to, yet stored under the link's own name.
    if (stat(source.c_str(), &info) != 0) CannotRead(word);
    // Device and inode are compared, so the archive is caught under any name or hard link.
    if (IsArchive(info)) {
      throw WriteFailure(kUnlhaBadCommand,
                         "The archive cannot be added to itself: " + Quoted(word) + ".");
    }
    std::string stored = StoredPathOf(word, source);
    if (S_ISDIR(info.st_mode)) {
      // An empty stored path means the word is the base folder itself. Its children are added, but
      // no entry is made for the folder.
      if (!stored.empty()) Add(PlannedItem::Kind::kFolder, source, stored, info);
      AddTree(source, stored);
    } else if (S_ISREG(info.st_mode)) {
      Add(PlannedItem::Kind::kFile, source, stored, info);
    } else {
      throw WriteFailure(kUnlhaReadFailed, Quoted(word) + " is neither a file nor a folder.");
    }
  }

  // With a base folder, names are looked up in it first; a name that is
  // only found from the current folder must still lie inside it.
  std::string SourceOf(const std::string& word) const {
    if (base_.empty() || word.front() == '/') return word;
    const std::string underBase = Join(base_, word);
    struct stat info {};
    // lstat is used, so a link under the base folder is chosen even when its target is missing;
    // the stat in AddArgument then reports it as unreadable.
    if (lstat(underBase.c_str(), &info) == 0) return underBase;
    return word;
  }

  std::string StoredPathOf(const std::string& word, const std::string& source) const {
    const std::string resolved = Resolved(source);
    if (base_.empty()) {
      if (resolved == "/") throw WriteFailure(kUnlhaBadCommand, "The root folder cannot be added.");
      // Without a base folder only the last component is stored, so "d/sub/a.txt" becomes "a.txt",
      // and two words ending in "a.txt" fail in Add.
      return LastComponent(resolved);
    }
    if (resolved == base_) return "";
    // With base "/w" the prefix is "/w/", so "/w/sub/a" is stored as "sub/a". "/wx/a" is refused,
    // although it starts with "/w".
    const std::string prefix = base_ == "/" ? "/" : base_ + "/";
    if (resolved.compare(0, prefix.size(), prefix) != 0) {
      throw WriteFailure(kUnlhaBadCommand, Quoted(word) + " is not inside the base folder " +
                                               Quoted(sources_.baseFolder) + ".");
    }
    return resolved.substr(prefix.size());
  }

  bool IsArchive(const struct stat& info) const {
    // Without an archive identity, nothing is taken for the archive.
    return sources_.archiveIdentity && info.st_dev == sources_.archiveIdentity->first &&
           info.st_ino == sources_.archiveIdentity->second;
  }

  // Children in name order; links are stored as links, never followed, so
  // a tree cannot loop. The archive and its temporary file are left out,
  // and so are sockets, pipes and devices.
  void AddTree(const std::string& folder, const std::string& storedFolder) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) CannotRead(folder);
    std::vector<std::string> names;
    // readdir returns null both at the end and on an error, so only errno tells them apart. It is
    // saved before closedir can change it.
    errno = 0;
    while (dirent* d = readdir(dir)) {
      const std::string name = d->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    const int readError = errno;
    closedir(dir);
    if (readError != 0) {
      // errno is restored so that CannotRead reports the read error, not anything from closedir.
      errno = readError;
      CannotRead(folder);
    }
    // Sorting by bytes makes the order of the plan, and which duplicate is reported, independent
    // of the directory's own order.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      const std::string source = Join(folder, name);
      const std::string stored = Join(storedFolder, name);
      struct stat info {};
      if (lstat(source.c_str(), &info) != 0) CannotRead(source);
      if (IsArchive(info) || name == tempName_) continue;
      if (S_ISDIR(info.st_mode)) {
        Add(PlannedItem::Kind::kFolder, source, stored, info);
        AddTree(source, stored);
      } else if (S_ISREG(info.st_mode)) {
        Add(PlannedItem::Kind::kFile, source, stored, info);
      } else if (S_ISLNK(info.st_mode)) {
        // Sockets, pipes and devices inside a tree fall through and are skipped without error,
        // unlike at the top level.
        Add(PlannedItem::Kind::kSymlink, source, stored, info);
      }
    }
  }

  void Add(PlannedItem::Kind kind, const std::string& source, const std::string& stored,
           const struct stat& info) {
    // The duplicate check runs on the plain stored string before any encoding.
    if (!storedPaths_.insert(stored).second) {
      throw WriteFailure(kUnlhaBadCommand, "Two files would be stored as " + Quoted(stored) + ".");
    }
    PlannedItem item;
    item.kind = kind;
    item.sourcePath = source;
    item.storedPath = stored;
    item.info = info;
    std::string why;
    std::optional<StoredPath> encoded;
    if (kind == PlannedItem::Kind::kSymlink) {
      encoded = EncodeStoredSymlink(stored, LinkTarget(source), why);
    } else {
      encoded = EncodeStoredPath(stored, kind == PlannedItem::Kind::kFolder, why);
    }
    if (!encoded)
      throw WriteFailure(kUnlhaBadCommand, "Cannot store " + Quoted(stored) + ": " + why + ".");
    item.stored = *encoded;
    items_.push_back(std::move(item));
  }

  static std::string LinkTarget(const std::string& path) {
    char buffer[PATH_MAX];
    const ssize_t n = readlink(path.c_str(), buffer, sizeof buffer);
    if (n < 0) CannotRead(path);
    // readlink does not add a NUL, so the length it returns is used.
    return std::string(buffer, static_cast<std::size_t>(n));
  }

  // This is a reference, so the AddSources must outlive the Planner, as the temporary in PlanAdd
  // does.
  const AddSources& sources_;
  std::string base_;
  std::string tempName_;
  std::set<std::string> storedPaths_;
  std::vector<PlannedItem> items_;
};

}  // namespace

std::vector<PlannedItem> PlanAdd(const AddSources& sources) { return Planner(sources).Run(); }

}  // namespace lha
