/*
 * Runs the engine end to end on archives and checks what it leaves on disk. Each test takes a
 * corpus archive or builds one with WriteArchive inside a fresh TempFolder, and calls RunEngine
 * with command words such as x (extract) or t (test). It then compares the result code, the output
 * text, and the files found with FilesBelow, ReadFile, ModeOf and IsLink. The -c switch is what
 * lets an existing path be replaced, and the overwrite test runs once without it and once with it.
 * Extraction bases end in '/' and need not exist before the run.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lha/command_line.h"
#include "lha/result.h"
#include "testing/archive_builder.h"
#include "testing/files.h"
#include "testing/packed_streams.h"
#include "testing/paths.h"
#include "testing/run_engine.h"
#include "testing/temp_folder.h"

namespace lha {
namespace {

using kobiki::testing::CorpusPath;
using kobiki::testing::Crc16;
using kobiki::testing::Exists;
using kobiki::testing::FilesBelow;
using kobiki::testing::FixtureEntry;
using kobiki::testing::IsLink;
using kobiki::testing::ModeOf;
using kobiki::testing::ReadFile;
using kobiki::testing::RunEngine;
using kobiki::testing::SingleMatchBlocks;
using kobiki::testing::StoredFile;
using kobiki::testing::TempFolder;
using kobiki::testing::WriteArchive;
using kobiki::testing::WriteFile;
using Files = std::vector<std::string>;

// The hostile archives of the corpus: where every file lands, and that
// nothing lands outside the base folder.
TEST(ExtractTest, HostileCorpusArchivesStayInside) {
  // One corpus archive, the result code the run must return, and the exact list of files it must
  // leave below base, in the order FilesBelow reports them; an empty list means no file at all.
  struct Case {
    const char* archive;
    std::int32_t result;
    Files files;  // below the base folder
  };
  // abspath and dotdot still end in kUnlhaOk with every file below base, so such entries are
  // placed inside rather than refused. The link cases fail with kUnlhaUnsafePath yet still place
  // etc/passwd inside as a plain file.
  const Case cases[] = {
      {"regression/abspath.lzh", kUnlhaOk, {"tmp/absolute_path.txt"}},
      {"regression/dotdot.lzh", kUnlhaOk, {"evil1.txt", "foo/evil2.txt"}},
      {"regression/badterm.lzh", kUnlhaOk, {"tmp/?]2;malicious??"}},
      {"regression/unixsep.lzh", kUnlhaOk, {"SUBDIR/SUBDIR2/HELLO.TXT"}},
      {"regression/dir.lzh", kUnlhaOk, {}},
      // The link and the file share a name; the later file wins and no link is made.
      {"regression/symlink1.lzh", kUnlhaOk, {"foo.txt"}},
      // Links leading out are refused; the file meant to go through them stays inside.
      {"regression/symlink2.lzh", kUnlhaUnsafePath, {"etc/passwd"}},
      {"regression/symlink3.lzh", kUnlhaUnsafePath, {"etc/passwd"}},
      {"regression/truncated.lzh", kUnlhaCorrupt, {}},
  };
  // A fresh root per case keeps one archive's leftovers out of the next. Base is created by the
  // run itself below root, so root holds nothing but what the engine wrote.
  for (const Case& c : cases) {
    TempFolder root;
    const std::string base = root / "out";
    // -c lets an entry take a path that an earlier entry or an existing file already holds, as the
    // shared name in symlink1 needs.
    const lha::RunResult run = RunEngine({"x", "-c", CorpusPath(c.archive), base + "/", "*.*"});
    EXPECT_EQ(run.result, c.result) << c.archive << ": " << run.output;
    // FilesBelow gives paths relative to base, so each expected entry must sit at exactly that
    // place and nowhere else.
    EXPECT_EQ(FilesBelow(base), c.files) << c.archive;
    // Root holds only base, so any file written outside base but still inside root makes this
    // count larger than base's.
    EXPECT_EQ(FilesBelow(root.path()).size(), c.files.size())
        << c.archive << " wrote outside the base folder";
    // A link left at an expected path would mean the file could have been written through it, so
    // each one must be a plain entry.
    for (const std::string& file : c.files) EXPECT_FALSE(IsLink(base + "/" + file)) << file;
  }
}

TEST(ExtractTest, SymlinksInsideAreMadeLastAndOutsideOnesRefused) {
  // link is a path below base; target is the exact text readlink must return, so a relative target
  // such as path/to/target must stay relative.
  struct Case {
    const char* archive;
    std::int32_t result;
    const char* link;
    const char* target;  // nullptr: the link must not exist
  };
  const Case cases[] = {
      {"lha_unix114i/h1_symlink.lzh", kUnlhaOk, "symlink", "target"},
      {"lha_unix114i/h2_symlink2.lzh", kUnlhaOk, "symlink", "path/to/target"},
      {"lha_unix114i/h0_symlink.lzh", kUnlhaOk, "symlink", "target"},
      {"lha_unix114i/h1_symlink3.lzh", kUnlhaUnsafePath, "subdir/symlink", nullptr},
  };
  for (const Case& c : cases) {
    TempFolder base;
    const lha::RunResult run =
        RunEngine({"x", CorpusPath(c.archive), base.path().string() + "/", "*.*"});
    EXPECT_EQ(run.result, c.result) << c.archive << ": " << run.output;
    const std::string link = base / c.link;
    // A refused link must leave nothing at its path, and the readlink check is skipped.
    if (!c.target) {
      EXPECT_FALSE(Exists(link)) << c.archive;
      continue;
    }
    ASSERT_TRUE(IsLink(link)) << c.archive;
    // readlink adds no terminating zero, so the buffer starts zeroed and at most 255 bytes are
    // read, leaving a zero for EXPECT_STREQ.
    char target[256] = {};
    // readlink returns the byte count or -1; requiring more than 0 also rejects an empty target.
    ASSERT_GT(::readlink(link.c_str(), target, sizeof target - 1), 0);
    EXPECT_STREQ(target, c.target) << c.archive;
  }
}

TEST(ExtractTest, APlantedSymlinkIsNeverFollowed) {
  TempFolder root;
  const std::string base = root / "out";
  const std::string outside = root / "outside";
  ASSERT_EQ(::mkdir(base.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(outside.c_str(), 0755), 0);
  WriteFile(outside + "/a.txt", "precious");
  ASSERT_EQ(::symlink(outside.c_str(), (base + "/dir").c_str()), 0);
  ASSERT_EQ(::symlink((outside + "/a.txt").c_str(), (base + "/a.txt").c_str()), 0);
  FixtureEntry throughFolder = StoredFile(1, "a.txt", "evil");
  // 0xFF separates folders in the directory header, so this entry is dir/a.txt and would reach
  // outside/a.txt if the planted dir link were followed.
  throughFolder.directory = "dir\xFF";
  // The second entry names a.txt directly, where the link to outside/a.txt stands.
  const std::string archive =
      WriteArchive(root / "fixture.lzh", {throughFolder, StoredFile(1, "a.txt", "replaced")});

  // -c lets the second entry replace what stands at a.txt, while the first entry must still be
  // refused because its path goes through a link.
  const lha::RunResult run = RunEngine({"x", "-c", archive, base + "/", "*.*"});
  EXPECT_EQ(run.result, kUnlhaUnsafePath) << run.output;
  // The refused entry is reported with '/' where the archive has the 0xFF separator.
  EXPECT_NE(run.output.find("dir/a.txt"), std::string::npos) << run.output;
  // Whatever the result code, neither entry may have written through a link, so the outside file
  // keeps its content.
  EXPECT_EQ(ReadFile(outside + "/a.txt"), "precious");
  // The link standing at a.txt was replaced by the file, not written through.
  EXPECT_FALSE(IsLink(base + "/a.txt"));
  EXPECT_EQ(ReadFile(base + "/a.txt"), "replaced");
}

TEST(ExtractTest, ExistingFilesNeedTheOverwriteSwitch) {
  TempFolder root;
  const std::string archive = WriteArchive(
      root / "fixture.lzh", {StoredFile(1, "a.txt", "new"), StoredFile(1, "b.txt", "bee")});
  const std::string base = root / "out";
  ASSERT_EQ(::mkdir(base.c_str(), 0755), 0);
  // a.txt exists before the first run and b.txt does not, so only a.txt collides.
  WriteFile(base + "/a.txt", "old");

  // Without -c the collision gives kUnlhaFileExists and is named in the output, yet the run goes
  // on to the other entries.
  lha::RunResult run = RunEngine({"x", archive, base + "/", "*.*"});
  EXPECT_EQ(run.result, kUnlhaFileExists);
  EXPECT_NE(run.output.find("a.txt"), std::string::npos);
  EXPECT_EQ(ReadFile(base + "/a.txt"), "old");
  EXPECT_EQ(ReadFile(base + "/b.txt"), "bee");  // the others still come out

  // Rerun with -c over the same base: both names now exist, and the run still ends with kUnlhaOk
  // and the new content.
  run = RunEngine({"x", "-c", archive, base + "/", "*.*"});
  EXPECT_EQ(run.result, kUnlhaOk) << run.output;
  EXPECT_EQ(ReadFile(base + "/a.txt"), "new");
}

TEST(ExtractTest, FoldersAndFilesInTheWayAreNotReplaced) {
  TempFolder root;
  FixtureEntry nested = StoredFile(1, "inner.txt", "inner");
  // This puts inner.txt below base/blocker.txt, which the test makes a plain file.
  nested.directory = "blocker.txt\xFF";
  const std::string archive =
      WriteArchive(root / "fixture.lzh", {StoredFile(1, "folder", "file over a folder"), nested});
  const std::string base = root / "out";
  ASSERT_EQ(::mkdir(base.c_str(), 0755), 0);
  ASSERT_EQ(::mkdir((base + "/folder").c_str(), 0755), 0);
  WriteFile(base + "/folder/kept.txt", "kept");
  WriteFile(base + "/blocker.txt", "a file where a folder should be");

  // Even with -c, neither a folder nor a file standing where a folder is needed gets replaced.
  // Both entries fail, the run returns kUnlhaWriteFailed, and each is named.
  const lha::RunResult run = RunEngine({"x", "-c", archive, base + "/", "*.*"});
  EXPECT_EQ(run.result, kUnlhaWriteFailed) << run.output;
  EXPECT_NE(run.output.find("\"folder\""), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("blocker.txt/inner.txt"), std::string::npos) << run.output;
  // Both blockers and the folder's content stay exactly as they were.
  EXPECT_EQ(ReadFile(base + "/folder/kept.txt"), "kept");
  EXPECT_EQ(ReadFile(base + "/blocker.txt"), "a file where a folder should be");
}

TEST(ExtractTest, DamagedOrUnsupportedEntriesLeaveNoFileBehind) {
  TempFolder root;
  FixtureEntry badCrc = StoredFile(1, "bad.txt", "content");
  // The stored CRC is set by hand instead of being computed from the data, so the check after
  // extraction fails for bad.txt.
  badCrc.crc = 0x1234;
  FixtureEntry unknown = StoredFile(1, "odd.bin", "zz");
  // A method id the engine has no decoder for.
  unknown.method = "-lz8-";
  const std::string archive =
      WriteArchive(root / "fixture.lzh", {badCrc, unknown, StoredFile(1, "good.txt", "fine")});
  const std::string base = root / "out";

  const lha::RunResult run = RunEngine({"x", archive, base + "/", "*.*"});
  // With one damaged and one unsupported entry, the run as a whole reports kUnlhaCorrupt. The
  // output names both the damaged file and the unknown method.
  EXPECT_EQ(run.result, kUnlhaCorrupt) << run.output;
  EXPECT_NE(run.output.find("bad.txt"), std::string::npos);
  EXPECT_NE(run.output.find("-lz8-"), std::string::npos);
  EXPECT_EQ(FilesBelow(base), Files{"good.txt"});  // no partial or temporary file

  // t checks the same entries without writing: the whole archive fails and good.txt alone passes.
  // x limited to odd.bin shows that the unsupported method on its own gives kUnlhaUnsupported.
  const lha::RunResult test = RunEngine({"t", archive});
  EXPECT_EQ(test.result, kUnlhaCorrupt);
  EXPECT_EQ(RunEngine({"t", archive, "good.txt"}).result, kUnlhaOk);
  EXPECT_EQ(RunEngine({"x", archive, base + "/", "odd.bin"}).result, kUnlhaUnsupported);
}

TEST(ExtractTest, RestoresTimesAndPermissionsWithoutSpecialBits) {
  TempFolder root;
  FixtureEntry tool = StoredFile(1, "tool", "#!/bin/sh\n");
  tool.level = 2;
  // 0104755 is a regular file with 04000 over 0755; only 0755 must come back, with the bits above
  // 0777 gone.
  tool.unixMode = 0104755;  // setuid
  // Level 2 stores Unix time, so this value must come back as st_mtime unchanged.
  tool.time = 1000000000;
  FixtureEntry folder;
  folder.level = 2;
  folder.method = "-lhd-";
  folder.directory = "locked\xFF";
  // 041555 is a folder with 01000 over 0555; only 0555 must remain, so the folder ends read-only.
  folder.unixMode = 041555;  // read-only, sticky
  folder.time = 1100000000;
  FixtureEntry inside = StoredFile(1, "inside.txt", "in");
  inside.level = 2;
  // inside.txt lands in the folder that ends read-only, and the test expects both the file and the
  // folder's 0555. So the mode is applied after the folder's content exists.
  inside.directory = "locked\xFF";
  inside.time = 1200000000;
  const std::string archive = WriteArchive(root / "fixture.lzh", {tool, folder, inside});
  const std::string base = root / "out";

  const lha::RunResult run = RunEngine({"x", archive, base + "/", "*.*"});
  ASSERT_EQ(run.result, kUnlhaOk) << run.output;
  EXPECT_EQ(ModeOf(base + "/tool"), 0755u);
  EXPECT_EQ(ModeOf(base + "/locked"), 0555u);
  EXPECT_EQ(ReadFile(base + "/locked/inside.txt"), "in");
  struct stat info {};
  ASSERT_EQ(::stat((base + "/tool").c_str(), &info), 0);
  EXPECT_EQ(info.st_mtime, 1000000000);
  ASSERT_EQ(::stat((base + "/locked").c_str(), &info), 0);
  // Writing inside.txt into locked changes the folder's mtime, so matching the archive's time
  // means that time was set after the folder was filled.
  EXPECT_EQ(info.st_mtime, 1100000000);
}

TEST(ExtractTest, NamesSelectEntriesAndTheBaseFolderIsCreated) {
  TempFolder root;
  FixtureEntry nested = StoredFile(1, "a.txt", "nested");
  nested.directory = "dir\xFF";
  // Two entries share the last component a.txt, one at the top and one in dir, so the cases show
  // whether a name selects by full path.
  const std::string archive = WriteArchive(
      root / "fixture.lzh", {StoredFile(1, "a.txt", "top"), nested, StoredFile(1, "b.doc", "b")});
  struct Case {
    Files names;
    Files files;
  };
  // A plain name matches the whole path, so a.txt selects only the top one. *.txt matches across
  // '/' and selects both. Several names select their union, listed in FilesBelow order whatever
  // order they were given in.
  const Case cases[] = {
      {{"a.txt"}, {"a.txt"}},
      {{"dir/a.txt"}, {"dir/a.txt"}},
      {{"*.txt"}, {"a.txt", "dir/a.txt"}},
      {{"b.doc", "a.txt"}, {"a.txt", "b.doc"}},
  };
  for (const Case& c : cases) {
    TempFolder out;
    // Three levels of this base do not exist yet, and the run must create them all.
    const std::string base = out / "deep/new/folder";
    Files words = {"x", archive, base + "/"};
    words.insert(words.end(), c.names.begin(), c.names.end());
    const lha::RunResult run = RunEngine(words);
    EXPECT_EQ(run.result, kUnlhaOk) << JoinWords(c.names) << ": " << run.output;
    EXPECT_EQ(FilesBelow(base), c.files) << JoinWords(c.names);
  }
  TempFolder out;
  const lha::RunResult none = RunEngine({"x", archive, out.path().string() + "/", "missing.txt"});
  // No entry matches: the run gives kUnlhaNothingMatched, quotes the name, and writes nothing.
  EXPECT_EQ(none.result, kUnlhaNothingMatched);
  EXPECT_NE(none.output.find("missing.txt"), std::string::npos);
  EXPECT_TRUE(FilesBelow(out.path()).empty());
}

TEST(ExtractTest, ABaseFolderThatIsAFileFails) {
  TempFolder root;
  const std::string archive = WriteArchive(root / "fixture.lzh", {StoredFile(1, "a.txt", "x")});
  WriteFile(root / "plain", "not a folder");
  // The base is a plain file followed by '/', so it cannot serve as a folder. The run gives
  // kUnlhaWriteFailed and the file keeps its content.
  const lha::RunResult run = RunEngine({"x", archive, root.path().string() + "/plain/", "*.*"});
  EXPECT_EQ(run.result, kUnlhaWriteFailed);
  EXPECT_EQ(ReadFile(root / "plain"), "not a folder");
}

// LHARK's -lh7- is told apart only by its OS ID. With the ID swapped,
// each archive decodes only through the retry with the other variant.
TEST(ExtractTest, LhSevenVariantsAreRetriedWhenTheCrcFails) {
  // In a level-1 header with a five-byte name, the OS id is at offset 29. That is 2 bytes of size
  // and checksum, 5 of method, 4 each of packed size, original size and time, then 1 attribute, 1
  // level, 1 name length, 5 of name and 2 of CRC, the layout Level1 in fixture_archive.cpp builds.
  constexpr std::size_t kOsIdOffset = 29;  // level 1, five-byte name
  struct Case {
    const char* archive;
    char osId;
  };
  const Case cases[] = {{"lhark04d/lh7.lzh", 'M'}, {"explzh_723/h1_lh7.lzh", ' '}};
  for (const Case& c : cases) {
    TempFolder root;
    std::string bytes = ReadFile(CorpusPath(c.archive));
    // The change made to that one byte, possibly negative.
    const int delta = c.osId - bytes[kOsIdOffset];
    bytes[kOsIdOffset] = c.osId;
    // Byte 1 is the low 8 bits of the sum of the header bytes from index 2 on. Raising one byte by
    // delta raises the sum by delta, so adding the same delta here, wrapping through char, keeps
    // the sum matching.
    bytes[1] = static_cast<char>(bytes[1] + delta);  // keep the header checksum right
    WriteFile(root / "swapped.lzh", bytes);
    const lha::RunResult run =
        RunEngine({"x", root / "swapped.lzh", root.path().string() + "/out/", "*.*"});
    EXPECT_EQ(run.result, kUnlhaOk) << c.archive << ": " << run.output;
    // Exactly one file comes out of the archive after the retry.
    EXPECT_EQ(FilesBelow(root / "out").size(), 1u) << c.archive;
  }
}

// Some LHa for UNIX output decodes right only with a zero-filled ring; the
// CRC decides which fill was meant.
TEST(ExtractTest, ZeroFilledRingIsTriedWhenTheCrcFails) {
  // Both rounds use the same packed stream. Only the stored CRC differs, taken over 256 spaces in
  // one round and 256 zero bytes in the other, so the engine has to pick the fill whose output
  // matches.
  const std::string spaces(256, ' ');
  const std::string zeros(256, '\0');
  for (const std::string& expected : {spaces, zeros}) {
    TempFolder root;
    FixtureEntry entry = StoredFile(1, "fill.bin", SingleMatchBlocks(1, 1, 4));
    entry.method = "-lh5-";
    // Set by hand because data now holds the packed stream, whose length is not the 256 bytes it
    // decodes to.
    entry.originalSize = 256;
    entry.crc = Crc16(expected);
    const std::string archive = WriteArchive(root / "fixture.lzh", {entry});
    const lha::RunResult run = RunEngine({"x", archive, root.path().string() + "/out/", "*.*"});
    ASSERT_EQ(run.result, kUnlhaOk) << run.output;
    EXPECT_TRUE(ReadFile(root / "out/fill.bin") == expected);
  }
}

TEST(ExtractTest, HugeClaimedSizesFailWithoutAFile) {
  TempFolder root;
  FixtureEntry stored = StoredFile(1, "stored.bin", "tiny");
  // 0xFFFFFFF0 is 4294967280 bytes, claimed for four bytes of stored data, so the stored entry's
  // packed and original sizes disagree.
  stored.originalSize = 0xFFFFFFF0u;
  stored.packedSize = 4;
  // The -lh5- entry claims the same size for 64 packed bytes, and decoding must end in failure
  // rather than producing that output.
  FixtureEntry packed = StoredFile(1, "packed.bin", std::string(64, '\x55'));
  packed.method = "-lh5-";
  packed.originalSize = 0xFFFFFFF0u;
  const std::string archive = WriteArchive(root / "fixture.lzh", {stored, packed});
  const lha::RunResult run = RunEngine({"x", archive, root.path().string() + "/out/", "*.*"});
  EXPECT_EQ(run.result, kUnlhaCorrupt) << run.output;
  EXPECT_NE(run.output.find("stored.bin"), std::string::npos);
  EXPECT_NE(run.output.find("packed.bin"), std::string::npos);
  // Neither entry leaves a file, not even the part written before the failure.
  EXPECT_TRUE(FilesBelow(root / "out").empty());
}

TEST(ExtractTest, TestCommandWritesNothing) {
  TempFolder root;
  const std::string before = root.path();
  // t is given only the archive and no base, and must pass on a valid archive with a subfolder.
  const lha::RunResult run = RunEngine({"t", CorpusPath("lha_unix114i/h1_subdir.lzh")});
  EXPECT_EQ(run.result, kUnlhaOk) << run.output;
  EXPECT_TRUE(FilesBelow(before).empty());
  // A truncated archive fails under t just as it does under x.
  EXPECT_EQ(RunEngine({"t", CorpusPath("regression/truncated.lzh")}).result, kUnlhaCorrupt);
}

}  // namespace
}  // namespace lha
