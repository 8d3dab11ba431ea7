/*
 * Checks EncodeStoredPath and EncodeStoredSymlink. A path that is accepted comes back split into a
 * directory, where each component is followed by the byte 0xFF, and a bare name, together with the
 * code page chosen. The table expects kCodePageShiftJis for the ASCII and Japanese paths, and
 * kCodePageUtf8 with the UTF-8 bytes kept as they are for the Korean and accented paths. A path
 * that is refused comes back empty and must leave a reason in `why`.
 */
#include "lha/write/stored_path.h"

#include <gtest/gtest.h>

namespace lha {
namespace {

struct PathCase {
  const char* path;
  bool isFolder;
  const char* directory;
  const char* name;
  std::uint32_t codePage;
};

TEST(StoredPathTest, SplitsAndEncodesPaths) {
  // A folder's expected name is empty, and its last component ends the directory with a separator,
  // as in "docs" giving "docs\xFF".
  const PathCase cases[] = {
      {"a.txt", false, "", "a.txt", kCodePageShiftJis},
      {"docs/sub/a b.txt", false, "docs\xFFsub\xFF", "a b.txt", kCodePageShiftJis},
      // 表 ends in the byte 0x5C, which must not become a separator.
      {"日本語/表.txt", false, "\x93\xFA\x96\x7B\x8C\xEA\xFF", "\x95\x5C.txt", kCodePageShiftJis},
      {"한국어.txt", false, "", "한국어.txt", kCodePageUtf8},
      {"docs/café", true,
       "docs\xFF"
       "caf\xC3\xA9\xFF",
       "", kCodePageUtf8},
      {"docs", true, "docs\xFF", "", kCodePageShiftJis},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string why;
    const auto stored = EncodeStoredPath(c.path, c.isFolder, why);
    ASSERT_TRUE(stored) << why;
    EXPECT_EQ(stored->directory, c.directory);
    EXPECT_EQ(stored->name, c.name);
    EXPECT_EQ(stored->codePage, c.codePage);
  }
}

TEST(StoredPathTest, RefusesPathsThatCannotBeStoredFaithfully) {
  // Each of these is refused on its own, and each must leave `why` non-empty, so every rejection
  // path has to report a reason.
  for (const char* path :
       {"", "a//b", "../x", "a/./b", "a\\b", "bad\xFFutf8", "dir/", "line\nbreak", "bell\a"}) {
    SCOPED_TRACE(path);
    std::string why;
    EXPECT_FALSE(EncodeStoredPath(path, false, why));
    EXPECT_FALSE(why.empty());
  }
}

TEST(StoredPathTest, SymlinkTargetJoinsThePath) {
  std::string why;
  // The symlink's name and target are joined by '|'. The target's leading '/' turns into a
  // separator right after the '|', and the target's last component becomes the stored name.
  const auto stored = EncodeStoredSymlink("sub/link", "/abs/path", why);
  ASSERT_TRUE(stored) << why;
  EXPECT_EQ(stored->directory,
            "sub\xFFlink|\xFF"
            "abs\xFF");
  EXPECT_EQ(stored->name, "path");
}

}  // namespace
}  // namespace lha
