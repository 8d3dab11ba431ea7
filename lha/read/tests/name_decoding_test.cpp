/*
 * Tests the name decoder on Entry values built by hand, so no header parsing is involved: how an
 * encoding is chosen from raw bytes and hints, how folder and name fields become one listed path,
 * and how symlink entries split into link and target. DecodeEntryPath fills path, isSymlink,
 * isDirectory and symlinkTarget from the raw fields, and these tests read them back.
 * SafeComponents is checked on its own.
 */
#include <gtest/gtest.h>

#include "lha/read/archive_reader.h"
#include "lha/read/listed_path.h"
#include "lha/read/name_decoder.h"

namespace lha {
namespace {

// Fills only the fields the decoder reads here; the links test then overrides method and unixMode.
Entry StoredEntry(int level, std::string directory, std::string name,
                  std::optional<std::uint8_t> osId = 'M') {
  Entry entry;
  entry.level = level;
  entry.osId = osId;
  entry.methodId = "-lh0-";
  entry.method = Method::kStored;
  entry.rawDirectory = std::move(directory);
  entry.rawName = std::move(name);
  return entry;
}

TEST(NameDecodingTest, ChoosesTheEncodingFromBytesAndHints) {
  struct Case {
    const char* what;
    std::string raw;
    NameHints hints;
    NameEncoding expected;
  };
  // In the "not cp932" case 0x81 is a Shift-JIS lead byte but 0x20 cannot follow it, and 0xFF is
  // no Shift-JIS byte, so the name falls back to Latin-1.
  const Case cases[] = {
      {"ascii", "readme.txt", {1, 'M', {}}, NameEncoding::kAscii},
      {"utf-8", "\xE6\x97\xA5\xE6\x9C\xAC.txt", {2, 'U', {}}, NameEncoding::kUtf8},
      {"shift-jis", "\x93\xFA\x96\x7B.txt", {1, 'M', {}}, NameEncoding::kCp932},
      {"amiga latin-1", "caf\xE9", {1, 'A', {}}, NameEncoding::kLatin1},
      {"not cp932", "\x81\x20\xFF", {0, {}, {}}, NameEncoding::kLatin1},
      {"code page 65001", "\xE6\x97\xA5", {2, 'M', 65001}, NameEncoding::kUtf8},
      {"code page 1252", "caf\xE9", {2, 'M', 1252}, NameEncoding::kCodePage},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseNameEncoding(c.raw, c.hints), c.expected) << c.what;
  }
}

TEST(NameDecodingTest, DecodedListedPaths) {
  struct Case {
    const char* what;
    Entry entry;
    const char* path;
  };
  // Folder literals are split into pieces because a hex escape takes every hex digit after it:
  // "\xFFb" would be one escape, not 0xFF followed by 'b'. The NUL case passes its length
  // explicitly for the same kind of reason.
  const Case cases[] = {
      // 表 is 0x95 0x5C: its second byte must not split the name.
      {"shift-jis trail byte 0x5C", StoredEntry(0, "", "\x95\x5C\\\x83\x5C.txt"),
       "\xE8\xA1\xA8/\xE3\x82\xBD.txt"},
      {"utf-8 kept", StoredEntry(2, "", "\xE6\x97\xA5.txt", 'U'), "\xE6\x97\xA5.txt"},
      {"amiga latin-1", StoredEntry(1, "", "caf\xE9", 'A'), "caf\xC3\xA9"},
      {"0xFF folders",
       StoredEntry(2,
                   "a\xFF"
                   "b\xFF",
                   "c.txt"),
       "a/b/c.txt"},
      {"0xFF folder without trailing separator",
       StoredEntry(2,
                   "a\xFF"
                   "b",
                   "c.txt"),
       "a/b/c.txt"},
      {"level-1 name with backslashes", StoredEntry(1, "", "dir\\sub\\f.txt"), "dir/sub/f.txt"},
      {"absolute",
       StoredEntry(2,
                   "\xFF"
                   "etc\xFF",
                   "passwd"),
       "etc/passwd"},
      {"drive letter", StoredEntry(0, "", "C:\\WORK\\A.TXT"), "WORK/A.TXT"},
      {"dot and dotdot dropped",
       StoredEntry(2,
                   "..\xFF.\xFF"
                   "a\xFF..\xFF",
                   "b"),
       "a/b"},
      {"control characters", StoredEntry(1, "", "a\x1B]2;x\x07.txt"), "a?]2;x?.txt"},
      {"comment after NUL", StoredEntry(0, "", std::string("name.txt\0comment", 16)), "name.txt"},
      {"case kept", StoredEntry(0, "", "README.TXT"), "README.TXT"},
  };
  // Each case is taken by copy because DecodeEntryPath writes into the entry, and the array is
  // const.
  for (Case c : cases) {
    DecodeEntryPath(c.entry);
    EXPECT_EQ(c.entry.path, c.path) << c.what;
  }
}

// Link and target split at the first '|', wherever it falls: in the folder or in the name. The
// remaining bars stay in the target, as "a|b" shows. The nullopt case shows a bar makes a link
// even with no mode.
TEST(NameDecodingTest, SymlinksSplitAtTheFirstBarAcrossFolderAndName) {
  struct Case {
    std::string directory;
    std::string name;
    std::optional<std::uint16_t> mode;
    const char* link;
    const char* target;
  };
  // In the third case the separator right after the bar makes the target begin at the root, giving
  // "/absolute/path".
  const Case cases[] = {
      {"", "symlink|target", 0120777, "symlink", "target"},
      {"symlink|path\xFFto\xFF", "target", 0120777, "symlink", "path/to/target"},
      {"subdir\xFFsymlink|\xFF"
       "absolute\xFF",
       "path", 0120777, "subdir/symlink", "/absolute/path"},
      {"", "link|a|b", std::nullopt, "link", "a|b"},
  };
  for (const Case& c : cases) {
    Entry entry = StoredEntry(2, c.directory, c.name, 'U');
    entry.methodId = "-lhd-";
    entry.method = Method::kDirectory;
    entry.unixMode = c.mode;
    DecodeEntryPath(entry);
    EXPECT_TRUE(entry.isSymlink) << c.link;
    EXPECT_FALSE(entry.isDirectory) << c.link;
    EXPECT_EQ(entry.path, c.link);
    EXPECT_EQ(entry.symlinkTarget, c.target);
  }
  // With mode 040755 the entry is a folder, so its '|' stays part of the name.
  Entry folder = StoredEntry(2, "a|b\xFF", "", 'U');
  folder.method = Method::kDirectory;
  folder.unixMode = 040755;  // a folder whose name holds '|'
  DecodeEntryPath(folder);
  EXPECT_FALSE(folder.isSymlink);
  EXPECT_TRUE(folder.isDirectory);
  EXPECT_EQ(folder.path, "a|b");
}

// Leading '/', a drive prefix such as "d:", empty parts, "." and ".." are all dropped, so nothing
// returned can climb out of the base folder.
TEST(NameDecodingTest, SafeComponentsLeaveNothingThatClimbs) {
  EXPECT_EQ(SafeComponents("/../../etc/./passwd"), (std::vector<std::string>{"etc", "passwd"}));
  EXPECT_EQ(SafeComponents("d:foo/bar"), (std::vector<std::string>{"foo", "bar"}));
  EXPECT_TRUE(SafeComponents("../..//.").empty());
}

}  // namespace
}  // namespace lha
