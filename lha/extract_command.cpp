/*
 * Carries out the extract command. RunExtract checks the switches, reads the archive's entries,
 * selects them by the given names, opens the base folder and hands everything to Extraction.
 * Regular files are written in archive order, each through a PendingFile in a parent folder taken
 * from the FolderCache, with bytes from DecodeAhead when its worker has them and decoded here
 * otherwise. Links wait until all files are in and are judged against both the archive's links and
 * the disk. Every failure appends a sentence to the output, and the result is the first failure's
 * code.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <set>

#include "lha/commands.h"
#include "lha/extract/decode_ahead.h"
#include "lha/extract/folder_cache.h"
#include "lha/extract/macbinary.h"
#include "lha/extract/safe_fs.h"
#include "lha/extract/symlink_policy.h"
#include "lha/extract/user_umask.h"
#include "lha/progress.h"
#include "lha/read/archive_entries.h"
#include "lha/read/entry_data.h"
#include "lha/read/name_match.h"
#include "lha/result.h"

namespace lha {
namespace {

// Splits on '/', keeping empty pieces between doubled slashes but none for a trailing slash. For
// example, "a//b/" gives "a", "", "b", and an empty path gives no components.
std::vector<std::string> Components(const std::string& path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    parts.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

constexpr std::uint8_t kOsMacintosh = 'm';

// A stored mode as the file gets it: through the user's umask, and never
// setuid, setgid or sticky.
mode_t StoredPermissions(std::uint16_t stored) { return stored & 0777 & ~UserUmask(); }

// Lets the decoder write straight into a PendingFile. Restart truncates, so a restarted entry
// begins again from an empty file.
class PendingFileSink : public EntrySink {
 public:
  explicit PendingFileSink(PendingFile& file) : file_(file) {}
  bool Write(const std::uint8_t* data, std::size_t size, std::string& problem) override {
    return file_.Write(data, size, problem);
  }
  bool Restart(std::string& problem) override { return file_.Truncate(problem); }

 private:
  PendingFile& file_;
};

// Runs one extraction: files in archive order, then symbolic links, then
// the folders' permissions and times (deepest first, so a read-only folder
// is closed only after its contents are in).
class Extraction {
 public:
  Extraction(const ArchiveReader& reader, const FolderHandle& base, bool overwrite,
             std::string& output)
      : reader_(reader), base_(base), folders_open_(base), overwrite_(overwrite), output_(output) {}

  void Extract(const std::vector<Entry>& entries, const std::vector<bool>& selected) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // Only regular files add to the progress total, since folders and links carry no data.
      if (selected[i] && !entries[i].isDirectory && !entries[i].isSymlink) {
        ProgressAddTotal(entries[i].originalSize);
      }
    }
    std::vector<bool> asFile(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      // Tells DecodeAhead which entries this loop will ask for with Take. Nameless entries are
      // left out because they are never extracted.
      asFile[i] = selected[i] && !entries[i].path.empty() && !entries[i].isDirectory &&
                  !entries[i].isSymlink;
    }
    DecodeAhead ahead(reader_, entries, asFile);
    std::vector<std::size_t> links;
    for (std::size_t i = 0; i < entries.size(); ++i) {
      if (!selected[i]) continue;
      // A cancel stops before the next entry, but the steps after the loop still run, so folders
      // already made get their permissions and times.
      if (ProgressCancelled()) break;
      const Entry& entry = entries[i];
      if (entry.path.empty()) {
        // A nameless folder entry is skipped without a report.
        if (!entry.isDirectory)
          Fail(kUnlhaUnsafePath, "An entry has no usable name and was skipped.");
      } else if (entry.isSymlink) {
        links.push_back(i);
      } else if (entry.isDirectory) {
        MakeFolder(entry);
      } else {
        // Take gives nothing when the worker has not decoded this entry, and ExtractFile then
        // decodes it here.
        ExtractFile(entry, ahead.Take(i));
      }
    }
    for (std::size_t i : links) {
      // Every link path is recorded before the first link is made, so a link judged early already
      // counts a later link of the archive as a link on its path.
      if (!SupersededLater(entries, selected, i)) linkPaths_.insert(entries[i].path);
    }
    // A cancelled run makes no links: they come last, and the user asked
    // for nothing more to be written.
    if (ProgressCancelled()) {
      result_ = kUnlhaCancelled;
      output_ += std::string(kCancelledSentence) + "\n";
    } else {
      for (std::size_t i : links) {
        if (!SupersededLater(entries, selected, i)) MakeLink(entries[i]);
      }
    }
    FinishFolders();
  }

  void Fail(std::int32_t code, const std::string& sentence) {
    // Only the first failure sets the result; later ones just add their sentence.
    if (result_ == kUnlhaOk) result_ = code;
    output_ += sentence + "\n";
  }

  std::int32_t result() const { return result_; }
  std::size_t written() const { return written_; }

 private:
  struct FolderToFinish {
    std::vector<std::string> components;
    std::optional<std::uint16_t> mode;
    std::optional<std::int64_t> modified;
  };

  // The entry's folder, kept open for the entries after it; valid until the
  // next call.
  const FolderHandle* OpenParent(const Entry& entry, std::vector<std::string>& components) {
    // The path is never empty here because Extract skips nameless entries, so end() - 1 leaves the
    // parent components. Missing parents are created.
    components = Components(entry.path);
    const std::vector<std::string> parent(components.begin(), components.end() - 1);
    FolderCache::Walk walk = folders_open_.Open(parent, true);
    if (walk.failure == WalkFailure::kNone) return walk.folder;
    Fail(walk.failure == WalkFailure::kUnsafe ? kUnlhaUnsafePath : kUnlhaWriteFailed,
         "Cannot extract " + Quoted(entry.path) + ": " + walk.problem + ".");
    return nullptr;
  }

  // False (reported) when something that must not be replaced is there.
  bool PlaceIsFree(const Entry& entry, const FolderHandle& folder, const std::string& name) {
    // A folder or a device stops the entry even with -c. A file or a symbolic link is replaced
    // only with -c, by PendingFile's rename rather than by writing through it.
    const Occupant occupant = WhatIsAt(folder, name);
    if (occupant == Occupant::kNothing) return true;
    if (occupant == Occupant::kFolder || occupant == Occupant::kOther) {
      Fail(kUnlhaWriteFailed, "Cannot extract " + Quoted(entry.path) +
                                  ": a folder or device of that name is in the way.");
      return false;
    }
    if (!overwrite_) {
      Fail(kUnlhaFileExists,
           Quoted(entry.path) + " already exists and was not overwritten (use -c to overwrite).");
      return false;
    }
    return true;
  }

  // `decoded`: the entry's bytes if they were decoded ahead.
  void ExtractFile(const Entry& entry, std::optional<DecodeAhead::Decoded> decoded) {
    std::vector<std::string> components;
    const FolderHandle* parent = OpenParent(entry, components);
    if (!parent || !PlaceIsFree(entry, *parent, components.back())) return;
    PendingFile file(*parent, components.back());
    std::string problem;
    if (!file.Open(problem)) return Fail(kUnlhaWriteFailed, problem);
    PendingFileSink fileSink(file);
    // Only the classic Macintosh archiver wraps files in MacBinary; the
    // sink keeps the stream whole unless the header holds.
    std::optional<MacBinarySink> macBinary;
    // A Macintosh file too short to hold a MacBinary header goes straight to the file sink.
    if (entry.osId == kOsMacintosh && entry.originalSize >= kMacBinaryHeaderSize)
      macBinary.emplace(fileSink, entry.originalSize);
    EntrySink& sink = macBinary ? static_cast<EntrySink&>(*macBinary) : fileSink;
    ProgressBeginEntry(entry.path);
    const ArchiveError error =
        decoded ? Replay(*decoded, sink) : ReadEntryData(reader_, entry, sink);
    if (error.code == kUnlhaCancelled) return;  // the pending file goes with `file`
    if (error.code != kUnlhaOk) return Fail(error.code, error.message);
    // Only the data fork is written. A non-empty resource fork is announced but not counted as a
    // failure.
    if (macBinary && macBinary->forks() && macBinary->forks()->resourceLength > 0) {
      output_ += "The resource fork of " + Quoted(entry.path) + " (" +
                 std::to_string(macBinary->forks()->resourceLength) +
                 " bytes) was left out; only the data fork was extracted.\n";
    }
    std::optional<mode_t> mode;
    // For example, a stored 0100666 under umask 022 becomes 0644, and a stored 04755 loses its
    // setuid bit and becomes 0755.
    if (entry.unixMode) mode = StoredPermissions(*entry.unixMode);
    if (!file.Commit(mode, entry.modified, problem)) return Fail(kUnlhaWriteFailed, problem);
    ++written_;
  }

  // Hands bytes decoded ahead to `sink` as ReadEntryData would have.
  static ArchiveError Replay(const DecodeAhead::Decoded& decoded, EntrySink& sink) {
    // An error found ahead of time comes back unchanged. Otherwise the whole entry goes to the
    // sink in one Write and progress advances once by its size, so a cancel noticed then discards
    // the file just as one during decoding would.
    if (decoded.error.code != kUnlhaOk) return decoded.error;
    std::string problem;
    if (!sink.Write(decoded.bytes.data(), decoded.bytes.size(), problem))
      return {kUnlhaWriteFailed, problem};
    if (!ProgressAdvance(decoded.bytes.size()))
      return {kUnlhaCancelled, std::string(kCancelledSentence)};
    return {};
  }

  void MakeFolder(const Entry& entry) {
    const std::vector<std::string> components = Components(entry.path);
    // Walks from the base rather than through the cache, and the handle closes when `walk` goes.
    // Permissions and time wait for FinishFolders, so a read-only mode cannot stop later entries
    // from being written inside.
    FolderWalk walk = OpenBelow(base_, components, true);
    if (walk.failure != WalkFailure::kNone) {
      return Fail(walk.failure == WalkFailure::kUnsafe ? kUnlhaUnsafePath : kUnlhaWriteFailed,
                  "Cannot extract " + Quoted(entry.path) + ": " + walk.problem + ".");
    }
    folders_.push_back({components, entry.unixMode, entry.modified});
    ++written_;
  }

  void MakeLink(const Entry& entry) {
    // The target is judged before anything is opened, so a refused link creates no parent folders.
    const LinkVerdict verdict =
        JudgeSymlink(entry.path, entry.symlinkTarget,
                     [this](const std::string& path) { return IsLinkBelowBase(path); });
    if (verdict != LinkVerdict::kInside) {
      return Fail(kUnlhaUnsafePath,
                  "The symbolic link " + Quoted(entry.path) + " was not created: its target " +
                      Quoted(entry.symlinkTarget) + " " + LinkRefusalReason(verdict) + ".");
    }
    std::vector<std::string> components;
    const FolderHandle* parent = OpenParent(entry, components);
    if (!parent || !PlaceIsFree(entry, *parent, components.back())) return;
    std::string problem;
    if (!PlaceSymlink(*parent, components.back(), entry.symlinkTarget, problem)) {
      return Fail(kUnlhaWriteFailed, problem);
    }
    ++written_;
  }

  // A link among the archive's links to be made, or one on disk already
  // (an earlier link of this run, or one that was there before).
  bool IsLinkBelowBase(const std::string& path) const {
    // For example, with "a" recorded as an archive link, "a" counts as a link even before it
    // exists on disk.
    if (linkPaths_.count(path)) return true;
    std::vector<std::string> components = Components(path);
    const std::string last = components.back();
    components.pop_back();
    FolderWalk walk = OpenBelow(base_, components, false);
    // A link somewhere on the way counts the path as a link. A missing folder means no link is
    // there.
    if (walk.failure == WalkFailure::kUnsafe) return true;
    if (walk.failure != WalkFailure::kNone) return false;
    return WhatIsAt(walk.folder, last) == Occupant::kSymlink;
  }

  void FinishFolders() {
    // No file is written after this point, so the cached handles are closed, and each folder below
    // is reopened from the base.
    folders_open_.Forget();
    // Deepest first, with equal depths kept in archive order. "a/b" is finished before "a", so a
    // mode that shuts "a" comes after the walk through it to "a/b".
    std::stable_sort(folders_.begin(), folders_.end(),
                     [](const FolderToFinish& a, const FolderToFinish& b) {
                       return a.components.size() > b.components.size();
                     });
    for (const FolderToFinish& folder : folders_) {
      FolderWalk walk = OpenBelow(base_, folder.components, false);
      if (walk.failure != WalkFailure::kNone) continue;  // reported when it was made
      if (folder.mode) ::fchmod(walk.folder.fd(), StoredPermissions(*folder.mode));
      if (folder.modified) {
        // Access time is left alone, and modification time is set to the stored seconds with no
        // nanoseconds.
        const struct timespec times[2] = {{0, UTIME_OMIT},
                                          {static_cast<time_t>(*folder.modified), 0}};
        ::futimens(walk.folder.fd(), times);
      }
    }
  }

  // A link followed by a file of the same name: the file is the entry's
  // last word, and the link is never made.
  static bool SupersededLater(const std::vector<Entry>& entries, const std::vector<bool>& selected,
                              std::size_t i) {
    // Any later selected entry at the same path wins, a later link too, so of several links at one
    // path only the last is made.
    for (std::size_t j = i + 1; j < entries.size(); ++j) {
      if (selected[j] && entries[j].path == entries[i].path) return true;
    }
    return false;
  }

  const ArchiveReader& reader_;
  const FolderHandle& base_;
  FolderCache folders_open_;
  bool overwrite_;
  std::string& output_;
  std::vector<FolderToFinish> folders_;
  std::set<std::string> linkPaths_;
  std::int32_t result_ = kUnlhaOk;
  std::size_t written_ = 0;
};

// Accepts only -c, any number of times. Any other switch is reported, and the command ends with
// kUnlhaBadCommand before the archive is read.
std::optional<bool> OverwriteSwitch(const Command& command, std::string& output) {
  bool overwrite = false;
  for (const std::string& option : command.switches) {
    if (option != "-c") {
      output += "The switch " + option + " is not known to the command " + command.name + ".\n";
      return std::nullopt;
    }
    overwrite = true;
  }
  return overwrite;
}

}  // namespace

std::int32_t RunExtract(const Command& command, std::string& output) {
  const std::optional<bool> overwrite = OverwriteSwitch(command, output);
  if (!overwrite) return kUnlhaBadCommand;
  ArchiveEntries archive = ReadArchiveEntries(command.archive);
  if (!archive.reader) {
    output += archive.damage->message + "\n";
    return archive.damage->code;
  }
  const Selection selection = SelectEntries(ListedPaths(archive.entries), command.names);
  std::string problem;
  std::optional<FolderHandle> base = OpenBaseFolder(command.baseFolder, problem);
  if (!base) {
    output += problem + "\n";
    return kUnlhaWriteFailed;
  }
  Extraction extraction(*archive.reader, *base, *overwrite, output);
  extraction.Extract(archive.entries, selection.selected);
  // Damage found while reading the entries is recorded after extraction, so the entries read
  // before it are still extracted.
  if (archive.damage) extraction.Fail(archive.damage->code, archive.damage->message);
  for (const std::string& name : selection.unmatched) {
    extraction.Fail(kUnlhaNothingMatched, "No entry matches " + Quoted(name) + ".");
  }
  // The count sentence appears only when nothing failed.
  if (extraction.result() == kUnlhaOk) {
    output += std::to_string(extraction.written()) + " entries extracted.\n";
  }
  return extraction.result();
}

}  // namespace lha
