/*
 * Each test drives the engine with command-line words ("a" adds, "d" deletes, "x" extracts, "l"
 * lists) against arc.lzh in its own temporary folder. It then reads the archive back with
 * ReadEntries and checks paths, header fields, raw entry bytes from EntryBytes, and what the
 * engine extracts. Sources are written under src/ and extractions go to out/. Refused, damaged and
 * cancelled runs must leave the archive byte-for-byte as it was, and HiddenFiles must find nothing
 * left in the folder.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <string>

#include "lha/command_line.h"
#include "lha/encode/lzh_encoder.h"
#include "lha/engine.h"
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
    // Clearing out/ first means a file left by an earlier extraction cannot pass for this one.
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
  // Two days back, so a stored time taken from the clock at the moment of the add would not match.
  // The expected value comes from stat afterwards, in whole seconds, as the header's modified
  // field holds them.
  const fs::file_time_type when = fs::file_time_type::clock::now() - std::chrono::hours(48);
  fs::last_write_time(Src("docs/a.txt"), when);
  struct stat info {};
  stat(Src("docs/a.txt").c_str(), &info);

  // No base folder is given, so only the last component, "a.txt", is stored, not "docs/a.txt".
  const auto r = Run({"a", Arc(), Src("docs/a.txt")});
  ASSERT_EQ(r.result, kUnlhaOk) << r.output;
  const auto entries = ReadEntries(Arc());
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].path, "a.txt");
  EXPECT_EQ(entries[0].level, 2);
  EXPECT_EQ(entries[0].methodId, "-lh5-");
  EXPECT_EQ(entries[0].modified, info.st_mtime);
  // The file-type bits of a regular file (0100000) plus the 0640 set above, since unixMode keeps
  // st_mode whole.
  EXPECT_EQ(entries[0].unixMode, 0100640);
  EXPECT_EQ(Extracted("a.txt"), SampleText(5000));
  EXPECT_TRUE(HiddenFiles(dir_.path()).empty());
}

TEST_F(AddDeleteTest, FolderTreeIsStoredBelowTheFoldersParent) {
  Make("tree/b.txt", "b");
  Make("tree/sub/c.txt", SampleText(3000));
  fs::create_directories(Src("tree/empty"));
  // Adding a folder stores it under its own name with everything below it, listed in path order.
  // The empty folder still gets an entry (entries[2], "tree/empty"), and folders use "-lhd-".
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
  // A word ending in '/' after the archive is the base folder. "sub/deep/c.txt" is taken relative
  // to it, and the full path of top.txt inside it is also stored relative to it.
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
  // Only the new entries are packed with -lh7. a.txt and c.txt were packed with the default method
  // and must be copied unchanged; b.txt stays at index 1 and d.txt is appended.
  ASSERT_EQ(Run({"a", "-lh7", Arc(), Src("b.txt"), Src("d.txt")}).result, kUnlhaOk);
  const std::string after = ReadFile(Arc());
  const auto now = ReadEntries(Arc());
  EXPECT_EQ(ListedPaths(now), (Strings{"a.txt", "b.txt", "c.txt", "d.txt"}));
  // Indices 0 and 2 point at the same entries before and after, because the replacement kept its
  // place.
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
    // An empty option word is dropped, so the first case runs with no option at all and must give
    // the default -lh5-.
    if (words[1].empty()) words.erase(words.begin() + 1);
    ASSERT_EQ(Run(words).result, kUnlhaOk);
    const auto entries = ReadEntries(Arc());
    ASSERT_EQ(entries.size(), 1u);
    // Noise and the empty file fall back to -lh0- whatever method was asked for. Text after 100000
    // bytes of noise still packs with the chosen method.
    EXPECT_EQ(entries[0].methodId, c.method);
    // The stored fallback keeps the packed size within the original size in every case.
    EXPECT_LE(entries[0].packedSize, entries[0].originalSize);
    EXPECT_EQ(Extracted(c.file), ReadFile(Src(c.file)));
  }
}

// Small files are packed ahead, on a second thread, while the one before
// them is written. Each entry must come out as packing it alone does, in
// its place: packed, stored, empty, too big to pack ahead, or replacing an
// old entry.
TEST_F(AddDeleteTest, FilesPackedAheadComeOutAsPackedInTurn) {
  struct File {
    std::string path;
    std::string bytes;
    const char* method;
  };
  // The files mix the cases named above: text that packs, noise that is stored, an empty file,
  // d/e.txt at just over 1 MiB (1,048,581 bytes), and d/c.txt, which replaces an existing entry.
  const std::vector<File> files = {
      {"d/a.txt", SampleText(30000, 1), "-lh7-"},
      {"d/b.bin", Noise(40000, 2), "-lh0-"},
      {"d/c.txt", SampleText(50000, 3), "-lh7-"},
      {"d/d.txt", "", "-lh0-"},
      {"d/e.txt", SampleText((1 << 20) + 5, 4), "-lh7-"},
      {"d/f.txt", SampleText(700, 5), "-lh7-"},
      {"d/g.bin", Noise(300000, 6), "-lh0-"},
      {"d/h.txt", SampleText(90000, 7), "-lh7-"},
  };
  Make("d/c.txt", "old c");
  // This first add stores d/c.txt alone, so the second add replaces it in place. That is why it
  // heads the expected listing, ahead of the folder entry "d" that the second add appends.
  ASSERT_EQ(Run({"a", "-lh7", Arc(), dir_ / "src/", "d/c.txt"}).result, kUnlhaOk);
  for (const File& f : files) Make(f.path, f.bytes);
  const auto r = Run({"a", "-lh7", Arc(), dir_ / "src/", "d"});
  ASSERT_EQ(r.result, kUnlhaOk) << r.output;

  const auto entries = ReadEntries(Arc());
  EXPECT_EQ(ListedPaths(entries), (Strings{"d/c.txt", "d", "d/a.txt", "d/b.bin", "d/d.txt",
                                           "d/e.txt", "d/f.txt", "d/g.bin", "d/h.txt"}));
  const std::string archive = ReadFile(Arc());
  for (const File& f : files) {
    SCOPED_TRACE(f.path);
    const auto e = std::find_if(entries.begin(), entries.end(),
                                [&](const Entry& entry) { return entry.path == f.path; });
    ASSERT_NE(e, entries.end());
    EXPECT_EQ(e->methodId, f.method);
    // An entry's packed data starts at dataOffset and is packedSize bytes long.
    const std::string data = archive.substr(e->dataOffset, e->packedSize);
    if (e->methodId == "-lh7-") {
      // PackBuffer packs the file by itself in one call. An identical stream shows that packing
      // ahead on the second thread changed nothing.
      const auto alone = PackBuffer(
          PackMethod::kLh7,
          std::span(reinterpret_cast<const std::uint8_t*>(f.bytes.data()), f.bytes.size()));
      EXPECT_TRUE(data == std::string(alone.begin(), alone.end()));
    } else {
      EXPECT_EQ(data, f.bytes);
    }
    EXPECT_EQ(Extracted(f.path), f.bytes);
  }
}

// Cancelling while small files are packed ahead stops that thread too and
// leaves the archive as it was.
TEST_F(AddDeleteTest, CancelledAddOfManySmallFilesLeavesTheArchiveUnchanged) {
  Make("old.txt", "old");
  ASSERT_EQ(Run({"a", Arc(), Src("old.txt")}).result, kUnlhaOk);
  const std::string before = ReadFile(Arc());
  // 40 files of 60000 bytes each, each with a different seed, give enough small files to keep
  // packing ahead busy.
  for (int i = 0; i < 40; ++i) Make("many/f" + std::to_string(i), SampleText(60000, i));
  for (double share : {0.0, 0.3, 0.9}) {
    RunOptions options;
    // Returning false cancels the run. With share 0.0 the very first report cancels (0 < 0 is
    // false); with 0.9 the run gets through most of bytesTotal first.
    options.progress = [share](const Progress& p) {
      return static_cast<double>(p.bytesDone) < share * static_cast<double>(p.bytesTotal);
    };
    const RunResult run = kobiki::testing::RunEngine({"a", Arc(), Src("many")}, options);
    EXPECT_EQ(run.result, kUnlhaCancelled) << share << ": " << run.output;
    EXPECT_TRUE(ReadFile(Arc()) == before) << "changed after a cancel at " << share;
  }
  EXPECT_TRUE(HiddenFiles(dir_.path()).empty());
}

TEST_F(AddDeleteTest, JapaneseAndOtherNamesReadBackExactly) {
  // ﾃｽ in Shift-JIS (C3 BD) is also valid UTF-8; the code-page header
  // keeps readers from taking it for UTF-8.
  const Strings names = {"日本語 ファイル.txt", "表ソ.txt", "ﾃｽ", "한국어.txt", "café.txt"};
  for (const auto& name : names) Make(name, name);
  // Each name is added in its own run, so every run after the first rewrites an existing archive.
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
  // The refusals are, in order: a missing source, an empty name, two sources stored under the same
  // name "a.txt", the archive itself, an unknown method, a file outside the base folder, and a
  // named pipe.
  const Strings lines[] = {
      {"a", arc, Src("missing.txt")},
      {"a", arc, ""},
      {"a", arc, Src("a.txt"), Src("other/a.txt")},
      {"a", arc, arc},
      {"a", "-lh9", arc, Src("a.txt")},
      {"a", arc, dir_ / "src/other/", Src("a.txt")},  // outside the base
      {"a", arc, Src("pipe")},
  };
  // The pipe is created only once the list has been built; Src just builds the path.
  ASSERT_EQ(mkfifo(Src("pipe").c_str(), 0644), 0);
  for (const Strings& line : lines) {
    SCOPED_TRACE(JoinWords(line));
    const auto r = Run(line);
    EXPECT_NE(r.result, kUnlhaOk);
    EXPECT_FALSE(r.output.empty());
    // Each refusal must leave the archive byte-for-byte as it was.
    EXPECT_EQ(ReadFile(Arc()), before);
    EXPECT_TRUE(HiddenFiles(dir_.path()).empty());
  }
}

TEST_F(AddDeleteTest, DamagedOrForeignArchiveIsNeverRewritten) {
  Make("a.txt", SampleText(50000));
  ASSERT_EQ(Run({"a", Arc(), Src("a.txt")}).result, kUnlhaOk);
  const std::string whole = ReadFile(Arc());
  // The first half of a real archive, and plain text that is no archive at all.
  for (const std::string& bytes :
       {whole.substr(0, whole.size() / 2), std::string("just some text\n")}) {
    WriteFile(Arc(), bytes);
    EXPECT_NE(Run({"a", Arc(), Src("a.txt")}).result, kUnlhaOk);
    // Delete must refuse these too; a change is never built on an archive that does not read back
    // whole.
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
  // t/b.txt was old[2] and is now now[1], one place earlier once t/a.txt is gone, with its bytes
  // copied unchanged.
  EXPECT_EQ(EntryBytes(ReadFile(Arc()), now[1]), EntryBytes(before, old[2]));

  // With a '/', the pattern is matched against the whole path, so only t/c.dat goes.
  ASSERT_EQ(Run({"d", Arc(), "t/*.dat"}).result, kUnlhaOk);
  EXPECT_EQ(ListedPaths(ReadEntries(Arc())), (Strings{"t", "t/b.txt", "t/sub"}));
}

TEST_F(AddDeleteTest, RefusedDeletesLeaveTheArchiveUnchanged) {
  Make("a.txt", "a");
  ASSERT_EQ(Run({"a", Arc(), Src("a.txt")}).result, kUnlhaOk);
  const std::string before = ReadFile(Arc());
  // No names, a name that matches nothing, and one match plus one miss. Each is refused as a
  // whole, so even a.txt stays.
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
  // A failed delete on a missing archive must not create the file.
  EXPECT_FALSE(fs::exists(dir_ / "missing.lzh"));
}

TEST_F(AddDeleteTest, DeletingTheLastEntryLeavesAValidEmptyArchive) {
  Make("a.txt", "a");
  ASSERT_EQ(Run({"a", Arc(), Src("a.txt")}).result, kUnlhaOk);
  ASSERT_EQ(Run({"d", Arc(), "*.*"}).result, kUnlhaOk);
  EXPECT_TRUE(ReadEntries(Arc()).empty());
  // An archive with no entries must still list without error.
  EXPECT_EQ(Run({"l", Arc()}).result, kUnlhaOk);
  // And it can be added to again.
  ASSERT_EQ(Run({"a", Arc(), Src("a.txt")}).result, kUnlhaOk);
  EXPECT_EQ(ListedPaths(ReadEntries(Arc())), (Strings{"a.txt"}));
}

}  // namespace
}  // namespace lha
