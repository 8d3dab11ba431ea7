// The shell tool, run as the shell runs it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "lha/command_line.h"
#include "testing/archive_builder.h"
#include "testing/files.h"
#include "testing/packed_streams.h"
#include "testing/paths.h"
#include "testing/run_program.h"
#include "testing/temp_folder.h"
#include "testing/text_encoding.h"

namespace lha {
namespace {

using kobiki::testing::BuildArchive;
using kobiki::testing::FilesBelow;
using kobiki::testing::FixtureEntry;
using kobiki::testing::ProgramRun;
using kobiki::testing::ReadFile;
using kobiki::testing::StoredFile;
using kobiki::testing::TempFolder;
using kobiki::testing::WriteFile;
using Files = std::vector<std::string>;

// Runs kobiki-lha through ToolProgram with these arguments and returns the ProgramRun whose out,
// err and exitStatus the tests check.
ProgramRun RunTool(const std::vector<std::string>& arguments) {
  return kobiki::testing::RunProgram(kobiki::testing::ToolProgram(arguments));
}

TEST(KobikiLhaTest, HelpAndVersion) {
  const ProgramRun version = RunTool({"--version"});
  EXPECT_EQ(version.exitStatus, 0) << version;
  EXPECT_EQ(version.out, "kobiki-lha " KOBIKI_VERSION "\n");
  const ProgramRun help = RunTool({"--help"});
  EXPECT_EQ(help.exitStatus, 0) << help;
  EXPECT_NE(help.Output().find("Usage: kobiki-lha"), std::string::npos);
  // With no arguments, main prints the usage to standard error and exits with the bad-command
  // status, never 0.
  EXPECT_NE(RunTool({}).exitStatus, 0);
}

TEST(KobikiLhaTest, ArgumentsWithBlanksAndQuotesReachTheEngineWhole) {
  kobiki::testing::TempFolder root;
  const std::string archive = root / "my archive.lzh";
  kobiki::testing::WriteFile(
      archive, kobiki::testing::BuildArchive({StoredFile(1, "say \"hi\" now.txt", "hi"),
                                              StoredFile(1, "other.txt", "other")}));
  const std::string base = root / "out folder";

  // main joins these with JoinWords, which quotes the paths with blanks and the name with quotes,
  // doubling the inner quotes. ParseCommand then splits them back whole, and the base folder still
  // ends in '/' once unquoted.
  const ProgramRun run = RunTool({"x", "-c", archive, base + "/", "say \"hi\" now.txt"});
  EXPECT_EQ(run.exitStatus, 0) << run;
  // Only the named entry is extracted, though other.txt is still in the archive, as the listing
  // shows.
  EXPECT_EQ(kobiki::testing::FilesBelow(base), std::vector<std::string>{"say \"hi\" now.txt"});

  const ProgramRun list = RunTool({"l", archive});
  EXPECT_EQ(list.exitStatus, 0) << list;
  EXPECT_NE(list.Output().find("other.txt\n"), std::string::npos);
}

TEST(KobikiLhaTest, FailuresExitNonZeroWithASentence) {
  const ProgramRun missing = RunTool({"l", "/nonexistent/kobiki.lzh"});
  EXPECT_NE(missing.exitStatus, 0);
  EXPECT_NE(missing.Output().find("Cannot open"), std::string::npos) << missing;
  const ProgramRun truncated =
      RunTool({"t", kobiki::testing::CorpusPath("regression/truncated.lzh")});
  EXPECT_NE(truncated.exitStatus, 0);
  EXPECT_NE(truncated.Output().find("GPL-2"), std::string::npos) << truncated;
}

// A word ending in '/' right after the archive is the base folder, with no
// name after it too, for x and for a.
TEST(KobikiLhaTest, AFolderWithoutNamesTakesEverything) {
  TempFolder root;
  FixtureEntry nested = StoredFile(2, "b.txt", "bee");
  // The extraction below shows that \xFF separates directory components in these fixtures: this
  // entry comes out as sub/b.txt.
  nested.directory = "sub\xFF";
  const std::string archive = root / "arc.lzh";
  WriteFile(archive, BuildArchive({StoredFile(2, "a.txt", "ay"), nested}));

  const ProgramRun extract = RunTool({"x", archive, root / "out/"});
  EXPECT_EQ(extract.exitStatus, 0) << extract;
  EXPECT_EQ(FilesBelow(root / "out"), (Files{"a.txt", "sub/b.txt"}));

  const std::string packed = root / "packed.lzh";
  // With no file after the base folder, the a command packs everything below out/ with paths
  // relative to it, as the second extraction shows.
  const ProgramRun add = RunTool({"a", packed, root / "out/"});
  EXPECT_EQ(add.exitStatus, 0) << add;
  const ProgramRun again = RunTool({"x", packed, root / "again/"});
  EXPECT_EQ(again.exitStatus, 0) << again;
  EXPECT_EQ(FilesBelow(root / "again"), (Files{"a.txt", "sub/b.txt"}));
  EXPECT_EQ(ReadFile(root / "again/sub/b.txt"), "bee");
}

// As shell tools do: the closing failure sentence on standard error, the
// listing and reports on standard output.
TEST(KobikiLhaTest, TheClosingFailureSentenceGoesToStandardError) {
  const ProgramRun missing = RunTool({"l", "/nonexistent/kobiki.lzh"});
  EXPECT_NE(missing.exitStatus, 0);
  // On failure, main moves the last output line to standard error; here that line was the whole
  // output, so standard output stays empty.
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("Cannot open"), std::string::npos) << missing;

  const ProgramRun truncated =
      RunTool({"l", kobiki::testing::CorpusPath("regression/truncated.lzh")});
  EXPECT_NE(truncated.exitStatus, 0);
  EXPECT_NE(truncated.out.find("Name"), std::string::npos) << truncated;  // the listing
  EXPECT_EQ(truncated.err.find("Name"), std::string::npos) << truncated;
  // main trims one trailing newline, takes the text after the last remaining newline and adds one
  // newline back, so exactly one line reaches standard error.
  EXPECT_EQ(std::count(truncated.err.begin(), truncated.err.end(), '\n'), 1) << truncated;

  const ProgramRun fine = RunTool({"l", kobiki::testing::CorpusPath("regression/dir.lzh")});
  EXPECT_EQ(fine.exitStatus, 0) << fine;
  // On success, main writes nothing to standard error but the progress line, which is drawn only
  // on a terminal.
  EXPECT_EQ(fine.err, "");
}

// The six ways peers' archives differ, through the shell tool at once: a
// MacBinary entry, a UTF-16 name, an OS/2 folder with data, a relative link
// that climbs but stays inside, and a stored mode through the umask.
TEST(KobikiLhaTest, PeersArchivesExtractAsTheyShould) {
  TempFolder root;
  FixtureEntry mac = StoredFile(1, "gpl-2.gz", "");
  kobiki::testing::MacBinaryFile macFile;
  macFile.data = "gzip bytes";
  macFile.resource = "icons";
  // Extraction must write only the data fork and mention the resource fork in its output.
  mac.data = kobiki::testing::MacBinary(macFile);
  mac.osId = 'm';
  FixtureEntry windows = StoredFile(2, "____.txt", "utf-16");
  // This extended header holds a UTF-16LE name, which the extracted file takes in place of
  // ____.txt.
  windows.extended.push_back({0x44, kobiki::testing::Utf16Le("名前.txt")});
  // A nameless -lh5- entry inside a directory, whose stored CRC is that of 256 blanks to match its
  // size.
  FixtureEntry os2 = StoredFile(1, "", kobiki::testing::SingleMatchBlocks(1, 1, 4));
  os2.directory = "subdir\xFF";
  os2.method = "-lh5-";
  os2.originalSize = 256;
  os2.crc = kobiki::testing::Crc16OfRepeated(' ', 256);
  os2.attribute = 0x10;
  os2.osId = '2';
  FixtureEntry hello = StoredFile(1, "hello.txt", "hello");
  hello.directory =
      "subdir\xFF"
      "subdir2\xFF";
  FixtureEntry file1 = StoredFile(2, "file1", "one");
  // Octal 0100666 is a regular file writable by all; through umask 022 it must come out as 0644.
  file1.unixMode = 0100666;
  FixtureEntry link = kobiki::testing::SymlinkEntry("symlink1", "../file1");
  link.directory = "dir2\xFF";
  const std::string archive = root / "peers.lzh";
  WriteFile(archive, BuildArchive({mac, windows, os2, hello, file1, link}));

  // The child inherits the umask, so it is set only around the run and restored before any
  // assertion can leave the test.
  const mode_t previous = ::umask(022);
  const ProgramRun run = RunTool({"x", archive, root / "out/"});
  ::umask(previous);
  ASSERT_EQ(run.exitStatus, 0) << run;
  EXPECT_EQ(ReadFile(root / "out/gpl-2.gz"), "gzip bytes");
  EXPECT_NE(run.out.find("resource fork of \"gpl-2.gz\""), std::string::npos) << run;
  EXPECT_EQ(ReadFile(root / "out/名前.txt"), "utf-16");
  EXPECT_EQ(ReadFile(root / "out/subdir/subdir2/hello.txt"), "hello");
  // Seen from dir2/, ../file1 climbs one level yet stays inside out/, so the link reads file1's
  // contents.
  EXPECT_EQ(ReadFile(root / "out/dir2/symlink1"), "one");
  EXPECT_EQ(kobiki::testing::ModeOf(root / "out/file1"), 0644u);
  EXPECT_EQ(RunTool({"t", archive}).exitStatus, 0);
}

TEST(KobikiLhaTest, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(JoinWords({"plain.lzh"}), "plain.lzh");
  // Unlike QuoteWord, JoinWords leaves a leading '-' unquoted, so switches read as typed.
  EXPECT_EQ(JoinWords({"-c"}), "-c");
  EXPECT_EQ(JoinWords({"a b"}), "\"a b\"");
  EXPECT_EQ(JoinWords({"a\"b"}), "\"a\"\"b\"");
  // An empty word becomes two quotes, so splitting still yields one empty word.
  EXPECT_EQ(JoinWords({""}), "\"\"");
  EXPECT_EQ(JoinWords({"x", "-c", "a b.lzh", "*.*"}), "x -c \"a b.lzh\" *.*");
}

}  // namespace
}  // namespace lha
