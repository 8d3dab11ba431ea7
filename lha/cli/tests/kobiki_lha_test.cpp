// The shell tool, run as the shell runs it.
#include <gtest/gtest.h>

#include "lha/command_line.h"
#include "testing/archive_builder.h"
#include "testing/files.h"
#include "testing/paths.h"
#include "testing/run_program.h"
#include "testing/temp_folder.h"

namespace lha {
namespace {

using kobiki::testing::ProgramRun;
using kobiki::testing::StoredFile;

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
  EXPECT_NE(RunTool({}).exitStatus, 0);
}

TEST(KobikiLhaTest, ArgumentsWithBlanksAndQuotesReachTheEngineWhole) {
  kobiki::testing::TempFolder root;
  const std::string archive = root / "my archive.lzh";
  kobiki::testing::WriteFile(
      archive, kobiki::testing::BuildArchive({StoredFile(1, "say \"hi\" now.txt", "hi"),
                                              StoredFile(1, "other.txt", "other")}));
  const std::string base = root / "out folder";

  const ProgramRun run = RunTool({"x", "-c", archive, base + "/", "say \"hi\" now.txt"});
  EXPECT_EQ(run.exitStatus, 0) << run;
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

TEST(KobikiLhaTest, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(JoinWords({"plain.lzh"}), "plain.lzh");
  EXPECT_EQ(JoinWords({"-c"}), "-c");
  EXPECT_EQ(JoinWords({"a b"}), "\"a b\"");
  EXPECT_EQ(JoinWords({"a\"b"}), "\"a\"\"b\"");
  EXPECT_EQ(JoinWords({""}), "\"\"");
  EXPECT_EQ(JoinWords({"x", "-c", "a b.lzh", "*.*"}), "x -c \"a b.lzh\" *.*");
}

}  // namespace
}  // namespace lha
