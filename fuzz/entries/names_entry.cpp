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

// A target the policy lets through must stay inside whatever the file
// system makes of it, and the file system stops reading at a NUL.
void CheckLinkTarget(const std::string& target) {
  if (!lha::SymlinkTargetStaysInside(target)) return;
  const std::string seen = target.substr(0, target.find('\0'));
  Require(!seen.empty() && seen.front() != '/', "an accepted link target is relative");
  std::size_t start = 0;
  while (start <= seen.size()) {
    std::size_t slash = seen.find('/', start);
    if (slash == std::string::npos) slash = seen.size();
    Require(seen.compare(start, slash - start, "..") != 0, "an accepted link target never climbs");
    start = slash + 1;
  }
}

}  // namespace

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
  if (entry.isSymlink) CheckLinkTarget(entry.symlinkTarget);

  const lha::Selection selection = lha::SelectEntries({entry.path}, {pattern});
  Require(selection.selected.size() == 1, "one flag per listed path");
  if (pattern == entry.path || pattern == "*.*")
    Require(selection.selected[0], "an exact name selects its entry");
  return 0;
}

}  // namespace kobiki::fuzz
