#include <string>
#include <string_view>
#include <vector>

#include "fuzz/entries/fuzz_entries.h"
#include "lha/extract/symlink_policy.h"
#include "lha/format/display_width.h"
#include "lha/read/archive_reader.h"
#include "lha/read/listed_path.h"
#include "lha/read/name_match.h"

namespace kobiki::fuzz {
namespace {

constexpr std::uint32_t kCodePages[] = {932, 65001, 1252, 950, 437, 936, 949, 1251};

// Byte 0: level and method; 1: OS id; 2: code page; 3: where the directory
// part ends. The rest, up to a NUL-free split, is the stored path, then a
// name pattern to match against the listed path.
constexpr std::size_t kPrefix = 4;

bool IsControl(char32_t c) { return c < 0x20 || c == 0x7F; }

}  // namespace

void CheckListedPath(const std::string& path) {
  Require(path.empty() || path.front() != '/', "a listed path is relative");
  std::size_t start = 0;
  while (start <= path.size() && !path.empty()) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    const std::string_view component = std::string_view(path).substr(start, slash - start);
    Require(!component.empty() && component != "." && component != "..",
            "a listed path has no empty, '.' or '..' component");
    start = slash + 1;
  }
  for (std::size_t pos = 0; pos < path.size();) {
    const lha::Utf8Char c = lha::DecodeUtf8At(path, pos);
    Require(!IsControl(c.codePoint), "a listed path shows no control character");
    pos += c.length;
  }
}

namespace {

// In these checks a path is a link when its last component starts with
// 'l', so that inputs can name links in any folder.
bool LooksLikeLink(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return path[slash == std::string::npos ? 0 : slash + 1] == 'l';
}

std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t slash = text.find('/', start);
    if (slash == std::string::npos) slash = text.size();
    parts.push_back(text.substr(start, slash - start));
    start = slash + 1;
  }
  return parts;
}

}  // namespace

// A link the policy lets through must stay inside whatever the file system
// makes of it: the file system stops reading at a NUL, starts an absolute
// target at the root, and resolves '..' from where a link leads, so read
// from the link's folder the target never climbs above the extraction
// folder, and no '..' comes after a link. Checked the slow way, folder by
// folder, independently of the policy's own walk.
void CheckLinkTarget(const std::string& linkPath, const std::string& target) {
  if (target.size() > 4096) return;  // the slow check below is quadratic
  const lha::LinkVerdict verdict = lha::JudgeSymlink(linkPath, target, LooksLikeLink);
  if (verdict != lha::LinkVerdict::kInside) return;
  Require(target.find('\0') == std::string::npos, "an accepted link target holds no NUL");
  Require(!target.empty() && target.front() != '/', "an accepted link target is relative");
  std::vector<std::string> where = Split(linkPath);
  where.pop_back();
  for (const std::string& part : Split(target)) {
    if (part.empty() || part == ".") continue;
    if (part != "..") {
      where.push_back(part);
      continue;
    }
    Require(!where.empty(), "an accepted link never climbs above the extraction folder");
    std::string prefix;
    for (const std::string& folder : where) {
      prefix += (prefix.empty() ? "" : "/") + folder;
      Require(!LooksLikeLink(prefix), "an accepted link never climbs out of another link");
    }
    where.pop_back();
  }
}

int FuzzNames(const std::uint8_t* data, std::size_t size) {
  if (size < kPrefix) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data + kPrefix), size - kPrefix);
  const std::size_t split = rest.find('\x01');
  const std::string_view stored = rest.substr(0, split);
  const std::string pattern(split == std::string_view::npos ? std::string_view()
                                                            : rest.substr(split + 1));

  lha::Entry entry;
  entry.level = data[0] & 3;
  entry.methodId = (data[0] & 4) ? "-lhd-" : (data[0] & 8) ? "-lh0-" : "-lh5-";
  entry.method = lha::MethodFromId(entry.methodId);
  if (entry.level > 0 || (data[0] & 0x10)) entry.osId = data[1];
  if (data[0] & 0x20) entry.unixMode = (data[0] & 0x40) ? 0120777 : 040755;
  if (data[2] & 0x80) entry.codePage = kCodePages[data[2] % 8];
  const std::size_t directoryLength = stored.size() * data[3] / 256;
  entry.rawDirectory = std::string(stored.substr(0, directoryLength));
  entry.rawName = std::string(stored.substr(directoryLength));

  lha::DecodeEntryPath(entry);
  CheckListedPath(entry.path);
  Require(entry.path.empty() || entry.path.ends_with(entry.lastComponent),
          "the last component ends the path");
  if (entry.isSymlink && !entry.path.empty()) CheckLinkTarget(entry.path, entry.symlinkTarget);

  const lha::Selection selection = lha::SelectEntries({entry.path}, {pattern});
  Require(selection.selected.size() == 1, "one flag per listed path");
  if (pattern == entry.path || pattern == "*.*")
    Require(selection.selected[0], "an exact name selects its entry");
  return 0;
}

}  // namespace kobiki::fuzz
