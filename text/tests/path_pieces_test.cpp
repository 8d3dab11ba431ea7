/*
 * Checks each path helper against fixed pairs of input and expected output, printing the input on
 * failure, then the folder text the commands build and how AbsolutePath joins the real current
 * folder.
 */
#include "text/path_pieces.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace kobiki {
namespace {

struct PathCase {
  std::string in;
  std::string out;
};

TEST(PathPiecesTest, DirectoryOf) {
  const PathCase cases[] = {
      {"/docs/a.txt", "/docs"},
      {"/docs/sub/", "/docs/sub"},
      {"/a.txt", "/"},
      {"a.txt", "a.txt/"},
      {"", "/"},
      {"//srv/share/a.txt", "//srv/share"},
      {"docs/a.txt", "docs/"},  // a folder with no separator left gets one
      {"/フォルダ/名前.txt", "/フォルダ"},
  };
  // Multibyte names pass through, because only the '/' byte is searched for and no UTF-8 lead or
  // trail byte equals it.
  for (const PathCase& c : cases) EXPECT_EQ(DirectoryOf(c.in), c.out) << c.in;
  // No value gives empty text, while empty text gives "/".
  EXPECT_EQ(DirectoryOf(std::nullopt), "");
}

TEST(PathPiecesTest, StripTrailingBackslash) {
  const PathCase cases[] = {
      {"/docs/", "/docs"}, {"/docs", "/docs"}, {"/docs//", "/docs/"}, {"/", ""}, {"", ""},
  };
  // Only one closing separator is removed, so "/docs//" keeps one.
  for (const PathCase& c : cases) EXPECT_EQ(StripTrailingBackslash(c.in), c.out) << c.in;
}

TEST(PathPiecesTest, DirectoryPrefix) {
  const PathCase cases[] = {
      {"/docs/a.txt", "/docs/"},
      {"/docs/", "/docs/"},
      {"docs/a.txt", "docs/"},
      {"/a.txt", ""},
      {"a.txt", ""},
      {"", ""},
  };
  for (const PathCase& c : cases) EXPECT_EQ(DirectoryPrefix(c.in), c.out) << c.in;
}

TEST(PathPiecesTest, FolderTextOfAChosenFile) {
  // What the commands put before their closing "/".
  EXPECT_EQ(StripTrailingBackslash(DirectoryOf("/work/x.txt")), "/work");
  // For a root file DirectoryOf gives "/" and stripping leaves empty text, so the commands'
  // closing "/" alone names the root.
  EXPECT_EQ(StripTrailingBackslash(DirectoryOf("/x.txt")), "");
}

TEST(PathPiecesTest, PlainNameIsTheLastComponentWithoutLeadingColons) {
  const PathCase cases[] = {
      {"12:34:56", "12:34:56"},
      {":40:41", "40:41"},
      {"::x", "x"},
      {"::", ""},
      {"/a/b.txt", "b.txt"},
      {"a/:b", "b"},
      {"README.TXT", "README.TXT"},
      {"", ""},
  };
  for (const PathCase& c : cases) EXPECT_EQ(PlainName(c.in), c.out) << c.in;
}

TEST(PathPiecesTest, AbsolutePathJoinsTheCurrentFolderAsText) {
  // The expected values come from the same current_path that AbsolutePath reads, so the test holds
  // in any working folder.
  const std::string here = std::filesystem::current_path().string();
  EXPECT_EQ(AbsolutePath("a.txt"), here + "/a.txt");
  EXPECT_EQ(AbsolutePath("tmp"), here + "/tmp");
  // Names that a file library might read as a resource or a URL stay names.
  EXPECT_EQ(AbsolutePath(":40:41"), here + "/:40:41");
  EXPECT_EQ(AbsolutePath("file:a"), here + "/file:a");
  EXPECT_EQ(AbsolutePath("/docs/a.txt"), "/docs/a.txt");
  EXPECT_EQ(AbsolutePath(""), "");
}

}  // namespace
}  // namespace kobiki
