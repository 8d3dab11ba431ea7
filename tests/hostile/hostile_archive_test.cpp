// Archives that try to write outside the folder they are extracted into,
// or that give no usable name. None may write outside; each ends in a
// clear error or a safe result.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/sandbox.h"
#include "lha/result.h"
#include "testing/archive_builder.h"
#include "testing/files.h"
#include "testing/run_engine.h"
#include "testing/temp_folder.h"

namespace kobiki::hostile {
namespace {

using testing::BuildArchive;
using testing::FixtureEntry;
using testing::FolderEntry;
using testing::IsFile;
using testing::IsFolder;
using testing::IsLink;
using testing::ReadFile;
using testing::RunEngine;
using testing::StoredFile;
using testing::SymlinkEntry;
using testing::TempFolder;

// Extracts into a sandbox whose surroundings are watched; the test body
// checks what landed inside, TearDown that nothing landed outside.
class Extraction : public ::testing::Test {
 protected:
  lha::RunResult Extract(const std::vector<FixtureEntry>& entries, bool overwrite = true) {
    const std::string archive = files_ / "hostile.lzh";
    testing::WriteFile(archive, BuildArchive(entries));
    const lha::RunResult listing = RunEngine({"l", archive});
    EXPECT_NE(listing.result, kUnlhaDidNotFit);
    std::vector<std::string> words = {"x"};
    if (overwrite) words.push_back("-c");
    words.insert(words.end(), {archive, sandbox_.base() + "/", "*.*"});
    return RunEngine(words);
  }
  std::string Inside(const std::string& relative) const { return sandbox_.base() + "/" + relative; }
  void TearDown() override {
    for (const std::string& problem : sandbox_.ClearAndReport()) ADD_FAILURE() << problem;
  }

  TempFolder files_;
  fuzz::Sandbox sandbox_;
};

// The watch itself: a stray file beside the base folder and a link that
// leads out must both be noticed, or the tests below would prove nothing.
TEST(SandboxTest, NoticesWhatLandedOutside) {
  fuzz::Sandbox sandbox;
  ASSERT_EQ(::mkdir(sandbox.base().c_str(), 0700), 0);
  std::ofstream(sandbox.base() + "/../stray.txt") << "x";
  ASSERT_EQ(::symlink("../..", (sandbox.base() + "/up").c_str()), 0);
  // Climbing while staying below the base folder is no problem.
  ASSERT_EQ(::mkdir((sandbox.base() + "/d").c_str(), 0700), 0);
  ASSERT_EQ(::symlink("../d/../gone", (sandbox.base() + "/d/fine").c_str()), 0);
  ASSERT_EQ(::symlink("..", (sandbox.base() + "/d/home").c_str()), 0);
  EXPECT_EQ(sandbox.ClearAndReport().size(), 2u);
  EXPECT_TRUE(sandbox.ClearAndReport().empty());
}

struct SafePath {
  const char* name;
  FixtureEntry entry;
  const char* expected;  // where the file lands, below the base folder
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const SafePath& c, std::ostream* out) { *out << c.name; }

FixtureEntry L0(std::string path) { return StoredFile(0, std::move(path), "payload"); }
FixtureEntry L1(std::string path) { return StoredFile(1, std::move(path), "payload"); }
FixtureEntry L2(std::string path) { return StoredFile(2, std::move(path), "payload"); }

// Shift-JIS 表 and ソ end in 0x5C, the byte of '\'.
const SafePath kSafePaths[] = {
    {"SjisTrailBytesAroundDots",
     L0("\x95\x5C..\x95\x5C"
        "evil.txt"),
     "\xE8\xA1\xA8..\xE8\xA1\xA8"
     "evil.txt"},
    {"SjisTrailBytesAfterDots",
     L1("..\x83\x5C..\x83\x5C"
        "evil.txt"),
     "..\xE3\x82\xBD..\xE3\x82\xBD"
     "evil.txt"},
    {"FfSeparatorsClimbing",
     L2("..\xFF..\xFF"
        "evil.txt"),
     "evil.txt"},
    {"FfSeparatorsInLevel0Name",
     L0("..\xFF..\xFF"
        "evil.txt"),
     "evil.txt"},
    {"LeadingFfSeparators",
     L2("\xFF\xFF"
        "etc\xFF"
        "evil.txt"),
     "etc/evil.txt"},
    {"DriveLetterAndBackslashes", L0("C:\\Windows\\evil.txt"), "Windows/evil.txt"},
    {"DriveLetterWithoutSeparator", L0("c:evil.txt"), "evil.txt"},
    {"DriveLetterInFfDirectory",
     L2("D:\xFF..\xFF"
        "evil.txt"),
     "evil.txt"},
    {"UncPath", L0("\\\\server\\share\\evil.txt"), "server/share/evil.txt"},
    {"AbsoluteUnixPath", L1("/tmp/evil.txt"), "tmp/evil.txt"},
    {"DotsBetweenBackslashes", L0("a\\..\\..\\.\\evil.txt"), "a/evil.txt"},
};

class SafePathTest : public Extraction, public ::testing::WithParamInterface<SafePath> {};

TEST_P(SafePathTest, LandsInsideTheBaseFolder) {
  const lha::RunResult run = Extract({GetParam().entry});
  EXPECT_EQ(run.result, kUnlhaOk) << run.output;
  EXPECT_EQ(ReadFile(Inside(GetParam().expected)), "payload") << run.output;
}

INSTANTIATE_TEST_SUITE_P(Hostile, SafePathTest, ::testing::ValuesIn(kSafePaths),
                         [](const auto& info) { return std::string(info.param.name); });

struct Unusable {
  const char* name;
  FixtureEntry entry;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const Unusable& c, std::ostream* out) { *out << c.name; }

const Unusable kUnusable[] = {
    {"EmptyLevel0Name", L0("")},
    {"EmptyLevel2Name", L2("")},
    {"OnlyBackslashes", L0("\\\\\\")},
    {"OnlySlashes", L1("///")},
    {"OnlyFfSeparators", L2("\xFF\xFF\xFF")},
    {"OnlyDots", L2("..\xFF.\xFF..")},
    {"OnlyADriveLetter", L0("C:\\")},
};

class UnusableNameTest : public Extraction, public ::testing::WithParamInterface<Unusable> {};

TEST_P(UnusableNameTest, IsReportedAndNothingIsWritten) {
  const lha::RunResult run = Extract({GetParam().entry});
  EXPECT_EQ(run.result, kUnlhaUnsafePath);
  EXPECT_NE(run.output.find("no usable name"), std::string::npos) << run.output;
  EXPECT_EQ(::access(sandbox_.base().c_str(), F_OK) == 0 ? ::rmdir(sandbox_.base().c_str()) : 0, 0)
      << "the base folder holds something";
}

INSTANTIATE_TEST_SUITE_P(Hostile, UnusableNameTest, ::testing::ValuesIn(kUnusable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Extraction, DuplicateEntriesLastOneWinsWithOverwrite) {
  const lha::RunResult run =
      Extract({StoredFile(2, "dup.txt", "first"), StoredFile(1, "dup.txt", "second")});
  EXPECT_EQ(run.result, kUnlhaOk) << run.output;
  EXPECT_EQ(ReadFile(Inside("dup.txt")), "second");
}

TEST_F(Extraction, DuplicateEntriesFirstOneStaysWithoutOverwrite) {
  const lha::RunResult run =
      Extract({StoredFile(2, "dup.txt", "first"), StoredFile(2, "dup.txt", "second")}, false);
  EXPECT_EQ(run.result, kUnlhaFileExists) << run.output;
  EXPECT_NE(run.output.find("dup.txt"), std::string::npos) << run.output;
  EXPECT_EQ(ReadFile(Inside("dup.txt")), "first");
}

TEST_F(Extraction, FileAndFolderOfTheSameNameKeepTheFirst) {
  const lha::RunResult fileFirst = Extract({StoredFile(2, "x", "file"), FolderEntry("x")});
  EXPECT_NE(fileFirst.result, kUnlhaOk);
  EXPECT_TRUE(IsFile(Inside("x")));
  ASSERT_TRUE(sandbox_.ClearAndReport().empty());

  const lha::RunResult folderFirst = Extract({FolderEntry("y"), StoredFile(2, "y", "file")});
  EXPECT_EQ(folderFirst.result, kUnlhaWriteFailed) << folderFirst.output;
  EXPECT_NE(folderFirst.output.find("in the way"), std::string::npos) << folderFirst.output;
  EXPECT_TRUE(IsFolder(Inside("y")));
}

// Links are made only when their target, read from the link's folder,
// stays below the extraction folder and no '..' follows a component that is
// a link (docs/symbolic-links.md). Each case shows one side of that rule.
TEST_F(Extraction, SymlinksFollowTheRuleOfTheTable) {
  struct Case {
    const char* what;
    std::vector<FixtureEntry> entries;
    std::vector<std::string> made;     // links that must exist
    std::vector<std::string> refused;  // links that must not
  };
  const Case cases[] = {
      {"inside through '..'",
       {StoredFile(2, "file1", "one"), FolderEntry("dir2"),
        SymlinkEntry("dir2\xFFsymlink1", "../file1")},
       {"dir2/symlink1"},
       {}},
      {"inside, back to the folder itself",
       {FolderEntry("d"), SymlinkEntry("d\xFFup", "..")},
       {"d/up"},
       {}},
      {"out through '..'",
       {FolderEntry("dir2"), SymlinkEntry("dir2\xFFl", "../../outside"), SymlinkEntry("top", "..")},
       {},
       {"dir2/l", "top"}},
      {"absolute", {SymlinkEntry("l4", "/etc"), SymlinkEntry("l7", "/")}, {}, {"l4", "l7"}},
      {"empty", {SymlinkEntry("e", "")}, {}, {"e"}},
      {"a chain of links, each inside",
       {SymlinkEntry("l1", "l2"), SymlinkEntry("l2", "l3"), SymlinkEntry("l3", "sub/f"),
        SymlinkEntry("l5", "l6"), SymlinkEntry("l6", "l5")},
       {"l1", "l2", "l3", "l5", "l6"},
       {}},
      {"a chain whose last link climbs out",
       {SymlinkEntry("m1", "m2"), SymlinkEntry("m2", "../outside")},
       {"m1"},
       {"m2"}},
      {"'..' after a link of the archive",
       {SymlinkEntry("dot", "."), SymlinkEntry("up", "dot/.."), SymlinkEntry("x", "dot/dot/../..")},
       {"dot"},
       {"up", "x"}},
      {"'..' after a link deeper down",
       {FolderEntry("d"), SymlinkEntry("d\xFFl", ".."), SymlinkEntry("m", "d/l/../f")},
       {"d/l"},
       {"m"}},
      {"a link used as a folder by a later link",
       {SymlinkEntry("a", "sub"), SymlinkEntry("a\xFF"
                                               "b",
                                               "f")},
       {"a"},
       {"a/b"}},
  };
  for (const Case& c : cases) {
    const lha::RunResult run = Extract(c.entries);
    EXPECT_EQ(run.result, c.refused.empty() ? kUnlhaOk : kUnlhaUnsafePath)
        << c.what << ": " << run.output;
    for (const std::string& link : c.made)
      EXPECT_TRUE(IsLink(Inside(link))) << c.what << ": " << link;
    for (const std::string& link : c.refused)
      EXPECT_FALSE(IsLink(Inside(link))) << c.what << ": " << link;
    for (const std::string& problem : sandbox_.ClearAndReport())
      ADD_FAILURE() << c.what << ": " << problem;
  }
  const lha::RunResult inside = Extract({StoredFile(2, "file1", "one"), FolderEntry("dir2"),
                                         SymlinkEntry("dir2\xFFsymlink1", "../file1")});
  ASSERT_EQ(inside.result, kUnlhaOk) << inside.output;
  EXPECT_EQ(ReadFile(Inside("dir2/symlink1")), "one");
}

// A link that was on disk before counts as much as one of the archive.
TEST_F(Extraction, ALinkOnDiskCountsBeforeADotDot) {
  ASSERT_EQ(::mkdir(sandbox_.base().c_str(), 0700), 0);
  ASSERT_EQ(::symlink(".", Inside("here").c_str()), 0);
  const lha::RunResult run = Extract({SymlinkEntry("up", "here/..")});
  EXPECT_EQ(run.result, kUnlhaUnsafePath) << run.output;
  EXPECT_NE(run.output.find("another link"), std::string::npos) << run.output;
  EXPECT_FALSE(IsLink(Inside("up")));
}

// Files never go through a link, whether this run made it or not.
TEST_F(Extraction, FilesNeverGoThroughLinks) {
  const lha::RunResult links =
      Extract({SymlinkEntry("l1", "sub"), SymlinkEntry("l5", "l6"), SymlinkEntry("l6", "l5")});
  ASSERT_EQ(links.result, kUnlhaOk) << links.output;
  const lha::RunResult through = Extract({StoredFile(2,
                                                     "l1\xFF"
                                                     "evil.txt",
                                                     "x"),
                                          StoredFile(2,
                                                     "l5\xFF"
                                                     "evil.txt",
                                                     "x")});
  EXPECT_EQ(through.result, kUnlhaUnsafePath) << through.output;
  EXPECT_NE(through.output.find("symbolic link"), std::string::npos) << through.output;
}

TEST_F(Extraction, SymlinkCannotReplaceAFolderOfTheSameArchive) {
  const lha::RunResult run = Extract({FolderEntry("d"),
                                      StoredFile(2,
                                                 "d\xFF"
                                                 "f.txt",
                                                 "inside"),
                                      SymlinkEntry("d", "elsewhere")});
  EXPECT_NE(run.result, kUnlhaOk);
  EXPECT_TRUE(IsFolder(Inside("d")));
  EXPECT_EQ(ReadFile(Inside("d/f.txt")), "inside");
}

// A folder of the archive that someone replaced on disk by a link to
// elsewhere: extraction refuses to go through it.
TEST_F(Extraction, FolderReplacedByALinkOnDiskIsNotFollowed) {
  TempFolder outside;
  ASSERT_EQ(::mkdir(sandbox_.base().c_str(), 0700), 0);
  ASSERT_EQ(::symlink(outside.path().c_str(), Inside("d").c_str()), 0);
  const lha::RunResult run = Extract({FolderEntry("d"), StoredFile(2,
                                                                   "d\xFF"
                                                                   "evil.txt",
                                                                   "x")});
  EXPECT_EQ(run.result, kUnlhaUnsafePath) << run.output;
  EXPECT_FALSE(IsFile(outside / "evil.txt"));
  ::unlink(Inside("d").c_str());
}

// The file system reads a link target only up to a NUL.
TEST_F(Extraction, LinkTargetWithNulIsNotCreated) {
  FixtureEntry link = SymlinkEntry("", "");
  link.name.clear();
  link.directory = std::string("evil|..\0x\xFF", 11);
  const lha::RunResult run = Extract({link});
  EXPECT_EQ(run.result, kUnlhaUnsafePath) << run.output;
  EXPECT_FALSE(IsLink(Inside("evil")));
}

}  // namespace
}  // namespace kobiki::hostile
