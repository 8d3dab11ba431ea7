// The shell tool, run as the shell runs it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "lha/command_line.h"
#include "lha/tests/fixture_archive.h"
#include "lha/tests/temp_folder.h"

namespace lha {
namespace {

struct ToolRun {
  int status;
  std::string output;
};

std::string ShellQuoted(const std::string& word) {
  std::string quoted = "'";
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

ToolRun RunTool(const std::vector<std::string>& arguments) {
  std::string tool = KOBIKI_BINARY_DIR;
  tool.append("/kobiki-lha");
  std::string command = ShellQuoted(tool);
  for (const std::string& argument : arguments) {
    command += ' ';
    command += ShellQuoted(argument);
  }
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  std::string output;
  char buffer[4096];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(KobikiLhaTest, HelpAndVersion) {
  const ToolRun version = RunTool({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.output, "kobiki-lha " KOBIKI_VERSION "\n");
  const ToolRun help = RunTool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("Usage: kobiki-lha"), std::string::npos);
  EXPECT_NE(RunTool({}).status, 0);
}

TEST(KobikiLhaTest, ArgumentsWithBlanksAndQuotesReachTheEngineWhole) {
  testing::TempFolder root;
  testing::FixtureEntry odd;
  odd.name = "say \"hi\" now.txt";
  odd.data = "hi";
  testing::FixtureEntry other;
  other.name = "other.txt";
  other.data = "other";
  const std::string archive = root / "my archive.lzh";
  testing::WriteFile(archive, testing::BuildArchive({odd, other}));
  const std::string base = root / "out folder";

  const ToolRun run = RunTool({"x", "-c", archive, base + "/", "say \"hi\" now.txt"});
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(testing::FilesBelow(base), std::vector<std::string>{"say \"hi\" now.txt"});

  const ToolRun list = RunTool({"l", archive});
  EXPECT_EQ(list.status, 0);
  EXPECT_NE(list.output.find("other.txt\n"), std::string::npos);
}

TEST(KobikiLhaTest, FailuresExitNonZeroWithASentence) {
  const ToolRun missing = RunTool({"l", "/nonexistent/kobiki.lzh"});
  EXPECT_NE(missing.status, 0);
  EXPECT_NE(missing.output.find("Cannot open"), std::string::npos);
  const ToolRun truncated = RunTool({"t", std::string(KOBIKI_CORPUS_DIR) + "/regression/truncated.lzh"});
  EXPECT_NE(truncated.status, 0);
  EXPECT_NE(truncated.output.find("GPL-2"), std::string::npos);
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
