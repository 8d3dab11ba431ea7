#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "lha/command_line.h"
#include "lha/write/tests/read_back.h"
#include "testing/files.h"
#include "testing/run_engine.h"
#include "testing/sample_data.h"
#include "testing/temp_folder.h"

namespace lha {
namespace {

namespace fs = std::filesystem;
using kobiki::testing::HiddenFiles;
using kobiki::testing::Noise;
using kobiki::testing::ReadFile;
using kobiki::testing::SampleText;
using kobiki::testing::TempFolder;
using kobiki::testing::WriteFile;
using testing::EntryBytes;
using testing::ReadEntries;
using Strings = std::vector<std::string>;

class AddDeleteTest : public ::testing::Test {
 protected:
  std::string Arc() const { return dir_ / "arc.lzh"; }
  std::string Src(const std::string& name) const { return dir_ / ("src/" + name); }
  void Make(const std::string& name, const std::string& bytes) { WriteFile(Src(name), bytes); }
  RunResult Run(const Strings& words) { return kobiki::testing::RunEngine(words); }
  // Extracts everything with the engine and returns one file's bytes.
  std::string Extracted(const std::string& path) {
    fs::remove_all(dir_ / "out");
    const auto r = Run({"x", Arc(), dir_ / "out/", "*.*"});
    EXPECT_EQ(r.result, kUnlhaOk) << r.output;
    return ReadFile(dir_.path() / "out" / path);
  }

  TempFolder dir_;
};

TEST_F(AddDeleteTest, FileIsStoredUnderItsOwnNameWithTimeAndPermissions) {
  Make("docs/a.txt", SampleText(5000));
  chmod(Src("docs/a.txt").c_str(), 0640);
  const fs::file_time_type when = fs::file_time_type::clock::now() - std::chrono::hours(48);
  fs::last_write_time(Src("docs/a.txt"), when);
  struct stat info {};
  stat(Src("docs/a.txt").c_str(), &info);

  const auto r = Run({"a", Arc(), Src("docs/a.txt")});
  ASSERT_EQ(r.result, kUnlhaOk) << r.output;
  const auto entries = ReadEntries(Arc());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].path, "a.txt");
  EXPECT_EQ(entries[0].level, 2);
  EXPECT_EQ(entries[0].methodId, "-lh5-");
  EXPECT_EQ(entries[0].modified, info.st_mtime);
  EXPECT_EQ(entries[0].unixMode, 0100640);
  EXPECT_EQ(Extracted("a.txt"), SampleText(5000));
  EXPECT_TRUE(HiddenFiles(dir_.path()).empty());
}

TEST_F(AddDeleteTest, FolderTreeIsStoredBelowTheFoldersParent) {
  Make("tree/b.txt", "b");
  Make("tree/sub/c.txt", SampleText(3000));
  fs::create_directories(Src("tree/empty"));
  const auto r = Run({"a", Arc(), Src("tree")});
  ASSERT_EQ(r.result, kUnlhaOk) << r.output;
  const auto entries = ReadEntries(Arc());
  EXPECT_EQ(ListedPaths(entries),
            (Strings{"tree", "tree/b.txt", "tree/empty", "tree/sub", "tree/sub/c.txt"}));
  EXPECT_EQ(entries[0].methodId, "-lhd-");
  EXPECT_TRUE(entries[2].isDirectory);
  EXPECT_EQ(Extracted("tree/sub/c.txt"), SampleText(3000));
}

TEST_F(AddDeleteTest, BaseFolderMakesPathsRelativeToIt) {
  Make("sub/deep/c.txt", "c");
  Make("top.txt", "t");
  const std::string base = dir_ / "src/";
  ASSERT_EQ(Run({"a", Arc(), base, "sub/deep/c.txt", Src("top.txt")}).result, kUnlhaOk);
  EXPECT_EQ(ListedPaths(ReadEntries(Arc())), (Strings{"sub/deep/c.txt", "top.txt"}));
  // The base folder itself as the folder to add: its contents, no entry for it.
  fs::remove(Arc());
  ASSERT_EQ(Run({"a", Arc(), base, "."}).result, kUnlhaOk);
  EXPECT_EQ(ListedPaths(ReadEntries(Arc())),
            (Strings{"sub", "sub/deep", "sub/deep/c.txt", "top.txt"}));
}

TEST_F(AddDeleteTest, SamePathIsReplacedInPlaceAndOtherEntriesKeepTheirBytes) {
  for (const char* name : {"a.txt", "b.txt", "c.txt"}) Make(name, SampleText(2000) + name);
  ASSERT_EQ(Run({"a", Arc(), Src("a.txt"), Src("b.txt"), Src("c.txt")}).result, kUnlhaOk);
  const std::string before = ReadFile(Arc());
  const auto old = ReadEntries(Arc());

  Make("b.txt", "new b");
  Make("d.txt", "d");
  ASSERT_EQ(Run({"a", "-lh7", Arc(), Src("b.txt"), Src("d.txt")}).result, kUnlhaOk);
  const std::string after = ReadFile(Arc());
  const auto now = ReadEntries(Arc());
  EXPECT_EQ(ListedPaths(now), (Strings{"a.txt", "b.txt", "c.txt", "d.txt"}));
  EXPECT_EQ(EntryBytes(after, now[0]), EntryBytes(before, old[0]));
  EXPECT_EQ(EntryBytes(after, now[2]), EntryBytes(before, old[2]));
  EXPECT_EQ(Extracted("b.txt"), "new b");
}

TEST_F(AddDeleteTest, MethodSwitchAndStoredFallback) {
  Make("text", SampleText(20000));
  Make("noise", Noise(20000));
  Make("empty", "");
  // Long enough for the packer to give up on the noise, and then to find
  // that the text after it packs.
  Make("long noise", Noise(300000));
  Make("noise, then text", Noise(100000) + SampleText(100000));
  struct Case {
    const char* option;
    const char* file;
    const char* method;
  };
  const Case cases[] = {
      {"", "text", "-lh5-"},
      {"-lh5", "text", "-lh5-"},
      {"-lh6", "text", "-lh6-"},
      {"-lh7", "text", "-lh7-"},
      {"-lh0", "text", "-lh0-"},
      {"-lh7", "noise", "-lh0-"},
      {"-lh5", "empty", "-lh0-"},
      {"-lh5", "long noise", "-lh0-"},
      {"-lh7", "long noise", "-lh0-"},
      {"-lh5", "noise, then text", "-lh5-"},
      {"-lh7", "noise, then text", "-lh7-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.option) + " " + c.file);
    fs::remove(Arc());
    Strings words = {"a", c.option, Arc(), Src(c.file)};
    if (words[1].empty()) words.erase(words.begin() + 1);
    ASSERT_EQ(Run(words).result, kUnlhaOk);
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
  for (const auto& name : names) ASSERT_EQ(Run({"a", Arc(), Src(name)}).result, kUnlhaOk);
  EXPECT_EQ(ListedPaths(ReadEntries(Arc())), names);
  EXPECT_EQ(Extracted("表ソ.txt"), "表ソ.txt");
}

TEST_F(AddDeleteTest, RefusedAddsLeaveTheArchiveUnchanged) {
  Make("a.txt", "a");
  Make("other/a.txt", "other a");
  ASSERT_EQ(Run({"a", Arc(), Src("a.txt")}).result, kUnlhaOk);
  const std::string before = ReadFile(Arc());
  const std::string arc = Arc();
  const Strings lines[] = {
      {"a", arc, Src("missing.txt")},
      {"a", arc, ""},
      {"a", arc, Src("a.txt"), Src("other/a.txt")},
      {"a", arc, arc},
      {"a", "-lh9", arc, Src("a.txt")},
      {"a", arc, dir_ / "src/other/", Src("a.txt")},  // outside the base
      {"a", arc, Src("pipe")},
  };
  ASSERT_EQ(mkfifo(Src("pipe").c_str(), 0644), 0);
  for (const Strings& line : lines) {
    SCOPED_TRACE(JoinWords(line));
    const auto r = Run(line);
    EXPECT_NE(r.result, kUnlhaOk);
    EXPECT_FALSE(r.output.empty());
    EXPECT_EQ(ReadFile(Arc()), before);
    EXPECT_TRUE(HiddenFiles(dir_.path()).empty());
  }
}

TEST_F(AddDeleteTest, DamagedOrForeignArchiveIsNeverRewritten) {
  Make("a.txt", SampleText(50000));
  ASSERT_EQ(Run({"a", Arc(), Src("a.txt")}).result, kUnlhaOk);
  const std::string whole = ReadFile(Arc());
  for (const std::string& bytes :
       {whole.substr(0, whole.size() / 2), std::string("just some text\n")}) {
    WriteFile(Arc(), bytes);
    EXPECT_NE(Run({"a", Arc(), Src("a.txt")}).result, kUnlhaOk);
    EXPECT_NE(Run({"d", Arc(), "a.txt"}).result, kUnlhaOk);
    EXPECT_EQ(ReadFile(Arc()), bytes);
  }
}

TEST_F(AddDeleteTest, DeleteRemovesMatchingEntriesOnly) {
  Make("t/a.txt", "a");
  Make("t/b.txt", SampleText(3000));
  Make("t/sub/a.txt", "sub a");
  Make("t/c.dat", "c");
  ASSERT_EQ(Run({"a", Arc(), Src("t")}).result, kUnlhaOk);
  const std::string before = ReadFile(Arc());
  const auto old = ReadEntries(Arc());

  // A name without '/' matches the last component in any folder; the base
  // folder is accepted and ignored.
  ASSERT_EQ(Run({"d", Arc(), dir_ / "ignored/", "a.txt"}).result, kUnlhaOk);
  const auto now = ReadEntries(Arc());
  EXPECT_EQ(ListedPaths(now), (Strings{"t", "t/b.txt", "t/c.dat", "t/sub"}));
  EXPECT_EQ(EntryBytes(ReadFile(Arc()), now[1]), EntryBytes(before, old[2]));

  ASSERT_EQ(Run({"d", Arc(), "t/*.dat"}).result, kUnlhaOk);
  EXPECT_EQ(ListedPaths(ReadEntries(Arc())), (Strings{"t", "t/b.txt", "t/sub"}));
}

TEST_F(AddDeleteTest, RefusedDeletesLeaveTheArchiveUnchanged) {
  Make("a.txt", "a");
  ASSERT_EQ(Run({"a", Arc(), Src("a.txt")}).result, kUnlhaOk);
  const std::string before = ReadFile(Arc());
  for (const Strings& names : {Strings{}, Strings{"nothing.txt"}, Strings{"a.txt", "nothing"}}) {
    SCOPED_TRACE(JoinWords(names));
    Strings words = {"d", Arc()};
    words.insert(words.end(), names.begin(), names.end());
    const auto r = Run(words);
    EXPECT_NE(r.result, kUnlhaOk);
    EXPECT_FALSE(r.output.empty());
    EXPECT_EQ(ReadFile(Arc()), before);
  }
  EXPECT_NE(Run({"d", dir_ / "missing.lzh", "a.txt"}).result, kUnlhaOk);
  EXPECT_FALSE(fs::exists(dir_ / "missing.lzh"));
}

TEST_F(AddDeleteTest, DeletingTheLastEntryLeavesAValidEmptyArchive) {
  Make("a.txt", "a");
  ASSERT_EQ(Run({"a", Arc(), Src("a.txt")}).result, kUnlhaOk);
  ASSERT_EQ(Run({"d", Arc(), "*.*"}).result, kUnlhaOk);
  EXPECT_TRUE(ReadEntries(Arc()).empty());
  EXPECT_EQ(Run({"l", Arc()}).result, kUnlhaOk);
  // And it can be added to again.
  ASSERT_EQ(Run({"a", Arc(), Src("a.txt")}).result, kUnlhaOk);
  EXPECT_EQ(ListedPaths(ReadEntries(Arc())), (Strings{"a.txt"}));
}

}  // namespace
}  // namespace lha
