#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>

#include "lha/write/tests/engine_helpers.h"
#include "lha/write/tests/temp_folder.h"

namespace lha {
namespace {

namespace fs = std::filesystem;
using testing::EntryBytes;
using testing::HiddenFiles;
using testing::Paths;
using testing::Quote;
using testing::ReadEntries;
using testing::ReadFile;
using testing::RunEngine;
using testing::TempFolder;
using testing::WriteFile;
using Strings = std::vector<std::string>;

std::string Text(std::size_t size) {
  std::string out;
  for (int i = 0; out.size() < size; ++i) out += "line " + std::to_string(i % 97) + " of some text\n";
  out.resize(size);
  return out;
}

std::string Noise(std::size_t size) {
  std::mt19937 rng(5);
  std::string out(size, '\0');
  for (auto& c : out) c = static_cast<char>(rng());
  return out;
}

class AddDeleteTest : public ::testing::Test {
 protected:
  std::string Arc() const { return dir_ / "arc.lzh"; }
  std::string Src(const std::string& name) const { return dir_ / ("src/" + name); }
  void Make(const std::string& name, const std::string& bytes) {
    fs::create_directories(fs::path(Src(name)).parent_path());
    WriteFile(Src(name), bytes);
  }
  testing::RunResult Run(const std::string& line) { return RunEngine(line); }
  // Extracts everything with the engine and returns one file's bytes.
  std::string Extracted(const std::string& path) {
    fs::remove_all(dir_ / "out");
    const auto r = Run("x " + Quote(Arc()) + " " + Quote(dir_ / "out/") + " *.*");
    EXPECT_EQ(r.code, kUnlhaOk) << r.output;
    return ReadFile(dir_.path() / "out" / path);
  }

  TempFolder dir_;
};

TEST_F(AddDeleteTest, FileIsStoredUnderItsOwnNameWithTimeAndPermissions) {
  Make("docs/a.txt", Text(5000));
  chmod(Src("docs/a.txt").c_str(), 0640);
  const fs::file_time_type when = fs::file_time_type::clock::now() - std::chrono::hours(48);
  fs::last_write_time(Src("docs/a.txt"), when);
  struct stat info {};
  stat(Src("docs/a.txt").c_str(), &info);

  const auto r = Run("a " + Quote(Arc()) + " " + Quote(Src("docs/a.txt")));
  ASSERT_EQ(r.code, kUnlhaOk) << r.output;
  const auto entries = ReadEntries(Arc());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].path, "a.txt");
  EXPECT_EQ(entries[0].level, 2);
  EXPECT_EQ(entries[0].methodId, "-lh5-");
  EXPECT_EQ(entries[0].modified, info.st_mtime);
  EXPECT_EQ(entries[0].unixMode, 0100640);
  EXPECT_EQ(Extracted("a.txt"), Text(5000));
  EXPECT_TRUE(HiddenFiles(dir_.path()).empty());
}

TEST_F(AddDeleteTest, FolderTreeIsStoredBelowTheFoldersParent) {
  Make("tree/b.txt", "b");
  Make("tree/sub/c.txt", Text(3000));
  fs::create_directories(Src("tree/empty"));
  const auto r = Run("a " + Quote(Arc()) + " " + Quote(Src("tree")));
  ASSERT_EQ(r.code, kUnlhaOk) << r.output;
  const auto entries = ReadEntries(Arc());
  EXPECT_EQ(Paths(entries), (Strings{"tree", "tree/b.txt", "tree/empty", "tree/sub", "tree/sub/c.txt"}));
  EXPECT_EQ(entries[0].methodId, "-lhd-");
  EXPECT_TRUE(entries[2].isDirectory);
  EXPECT_EQ(Extracted("tree/sub/c.txt"), Text(3000));
}

TEST_F(AddDeleteTest, BaseFolderMakesPathsRelativeToIt) {
  Make("sub/deep/c.txt", "c");
  Make("top.txt", "t");
  const std::string base = Quote(dir_ / "src/");
  ASSERT_EQ(Run("a " + Quote(Arc()) + " " + base + " sub/deep/c.txt " + Quote(Src("top.txt"))).code, kUnlhaOk);
  EXPECT_EQ(Paths(ReadEntries(Arc())), (Strings{"sub/deep/c.txt", "top.txt"}));
  // The base folder itself as the folder to add: its contents, no entry for it.
  fs::remove(Arc());
  ASSERT_EQ(Run("a " + Quote(Arc()) + " " + base + " .").code, kUnlhaOk);
  EXPECT_EQ(Paths(ReadEntries(Arc())), (Strings{"sub", "sub/deep", "sub/deep/c.txt", "top.txt"}));
}

TEST_F(AddDeleteTest, SamePathIsReplacedInPlaceAndOtherEntriesKeepTheirBytes) {
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) Make(name, Text(2000) + name);
  ASSERT_EQ(Run("a " + Quote(Arc()) + " " + Quote(Src("a.txt")) + " " + Quote(Src("b.txt")) + " " +
                Quote(Src("c.txt"))).code,
            kUnlhaOk);
  const std::string before = ReadFile(Arc());
  const auto old = ReadEntries(Arc());

  Make("b.txt", "new b");
  Make("d.txt", "d");
  ASSERT_EQ(Run("a -lh7 " + Quote(Arc()) + " " + Quote(Src("b.txt")) + " " + Quote(Src("d.txt"))).code, kUnlhaOk);
  const std::string after = ReadFile(Arc());
  const auto now = ReadEntries(Arc());
  EXPECT_EQ(Paths(now), (Strings{"a.txt", "b.txt", "c.txt", "d.txt"}));
  EXPECT_EQ(EntryBytes(after, now[0]), EntryBytes(before, old[0]));
  EXPECT_EQ(EntryBytes(after, now[2]), EntryBytes(before, old[2]));
  EXPECT_EQ(Extracted("b.txt"), "new b");
}

TEST_F(AddDeleteTest, MethodSwitchAndStoredFallback) {
  Make("text", Text(20000));
  Make("noise", Noise(20000));
  Make("empty", "");
  struct Case {
    const char* option;
    const char* file;
    const char* method;
  };
  const Case cases[] = {
      {"", "text", "-lh5-"},     {"-lh5", "text", "-lh5-"},  {"-lh6", "text", "-lh6-"},
      {"-lh7", "text", "-lh7-"}, {"-lh0", "text", "-lh0-"},  {"-lh7", "noise", "-lh0-"},
      {"-lh5", "empty", "-lh0-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.file);
    fs::remove(Arc());
    ASSERT_EQ(Run("a " + std::string(c.option) + " " + Quote(Arc()) + " " + Quote(Src(c.file))).code, kUnlhaOk);
    const auto entries = ReadEntries(Arc());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].methodId, c.method);
    EXPECT_LE(entries[0].packedSize, entries[0].originalSize);
    EXPECT_EQ(Extracted(c.file), ReadFile(Src(c.file)));
  }
}

TEST_F(AddDeleteTest, JapaneseAndOtherNamesReadBackExactly) {
  // ﾃｽ in Shift-JIS (C3 BD) is also valid UTF-8; the code-page header
  // keeps readers from taking it for UTF-8.
  const Strings names = {"日本語 ファイル.txt", "表ソ.txt", "ﾃｽ", "한국어.txt", "café.txt"};
  for (const auto& name : names) Make(name, name);
  for (const auto& name : names) ASSERT_EQ(Run("a " + Quote(Arc()) + " " + Quote(Src(name))).code, kUnlhaOk);
  EXPECT_EQ(Paths(ReadEntries(Arc())), names);
  EXPECT_EQ(Extracted("表ソ.txt"), "表ソ.txt");
}

TEST_F(AddDeleteTest, RefusedAddsLeaveTheArchiveUnchanged) {
  Make("a.txt", "a");
  Make("other/a.txt", "other a");
  ASSERT_EQ(Run("a " + Quote(Arc()) + " " + Quote(Src("a.txt"))).code, kUnlhaOk);
  const std::string before = ReadFile(Arc());
  const std::string arc = Quote(Arc());
  const std::string lines[] = {
      "a " + arc + " " + Quote(Src("missing.txt")),
      "a " + arc + " \"\"",
      "a " + arc + " " + Quote(Src("a.txt")) + " " + Quote(Src("other/a.txt")),
      "a " + arc + " " + arc,
      "a -lh9 " + arc + " " + Quote(Src("a.txt")),
      "a " + arc + " " + Quote(dir_ / "src/other/") + " " + Quote(Src("a.txt")),  // outside the base
      "a " + arc + " " + Quote(Src("pipe")),
  };
  ASSERT_EQ(mkfifo(Src("pipe").c_str(), 0644), 0);
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    const auto r = Run(line);
    EXPECT_NE(r.code, kUnlhaOk);
    EXPECT_FALSE(r.output.empty());
    EXPECT_EQ(ReadFile(Arc()), before);
    EXPECT_TRUE(HiddenFiles(dir_.path()).empty());
  }
}

TEST_F(AddDeleteTest, DamagedOrForeignArchiveIsNeverRewritten) {
  Make("a.txt", Text(50000));
  ASSERT_EQ(Run("a " + Quote(Arc()) + " " + Quote(Src("a.txt"))).code, kUnlhaOk);
  const std::string whole = ReadFile(Arc());
  for (const std::string& bytes : {whole.substr(0, whole.size() / 2), std::string("just some text\n")}) {
    WriteFile(Arc(), bytes);
    EXPECT_NE(Run("a " + Quote(Arc()) + " " + Quote(Src("a.txt"))).code, kUnlhaOk);
    EXPECT_NE(Run("d " + Quote(Arc()) + " a.txt").code, kUnlhaOk);
    EXPECT_EQ(ReadFile(Arc()), bytes);
  }
}

TEST_F(AddDeleteTest, DeleteRemovesMatchingEntriesOnly) {
  Make("t/a.txt", "a");
  Make("t/b.txt", Text(3000));
  Make("t/sub/a.txt", "sub a");
  Make("t/c.dat", "c");
  ASSERT_EQ(Run("a " + Quote(Arc()) + " " + Quote(Src("t"))).code, kUnlhaOk);
  const std::string before = ReadFile(Arc());
  const auto old = ReadEntries(Arc());

  // A name without '/' matches the last component in any folder; the base
  // folder is accepted and ignored.
  ASSERT_EQ(Run("d " + Quote(Arc()) + " " + Quote(dir_ / "ignored/") + " a.txt").code, kUnlhaOk);
  const auto now = ReadEntries(Arc());
  EXPECT_EQ(Paths(now), (Strings{"t", "t/b.txt", "t/c.dat", "t/sub"}));
  EXPECT_EQ(EntryBytes(ReadFile(Arc()), now[1]), EntryBytes(before, old[2]));

  ASSERT_EQ(Run("d " + Quote(Arc()) + " t/*.dat").code, kUnlhaOk);
  EXPECT_EQ(Paths(ReadEntries(Arc())), (Strings{"t", "t/b.txt", "t/sub"}));
}

TEST_F(AddDeleteTest, RefusedDeletesLeaveTheArchiveUnchanged) {
  Make("a.txt", "a");
  ASSERT_EQ(Run("a " + Quote(Arc()) + " " + Quote(Src("a.txt"))).code, kUnlhaOk);
  const std::string before = ReadFile(Arc());
  for (const std::string& names : {std::string(""), std::string(" nothing.txt"), std::string(" a.txt nothing")}) {
    SCOPED_TRACE(names);
    const auto r = Run("d " + Quote(Arc()) + names);
    EXPECT_NE(r.code, kUnlhaOk);
    EXPECT_FALSE(r.output.empty());
    EXPECT_EQ(ReadFile(Arc()), before);
  }
  EXPECT_NE(Run("d " + Quote(dir_ / "missing.lzh") + " a.txt").code, kUnlhaOk);
  EXPECT_FALSE(fs::exists(dir_ / "missing.lzh"));
}

TEST_F(AddDeleteTest, DeletingTheLastEntryLeavesAValidEmptyArchive) {
  Make("a.txt", "a");
  ASSERT_EQ(Run("a " + Quote(Arc()) + " " + Quote(Src("a.txt"))).code, kUnlhaOk);
  ASSERT_EQ(Run("d " + Quote(Arc()) + " *.*").code, kUnlhaOk);
  EXPECT_TRUE(ReadEntries(Arc()).empty());
  EXPECT_EQ(Run("l " + Quote(Arc())).code, kUnlhaOk);
  // And it can be added to again.
  ASSERT_EQ(Run("a " + Quote(Arc()) + " " + Quote(Src("a.txt"))).code, kUnlhaOk);
  EXPECT_EQ(Paths(ReadEntries(Arc())), (Strings{"a.txt"}));
}

}  // namespace
}  // namespace lha
