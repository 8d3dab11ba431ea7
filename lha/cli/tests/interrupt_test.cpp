// Ctrl+C on the shell tool: the run stops between blocks, leaves no
// partial file and no half-written archive, and the shell sees 130. The
// progress line is for terminals only; a pipe gets nothing on stderr.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>

#include "lha/result.h"
#include "testing/files.h"
#include "testing/paths.h"
#include "testing/run_engine.h"
#include "testing/run_program.h"
#include "testing/sample_data.h"
#include "testing/temp_folder.h"

namespace lha {
namespace {

using kobiki::testing::FilesBelow;
using kobiki::testing::HiddenFiles;
using kobiki::testing::MidRunSignal;
using kobiki::testing::Program;
using kobiki::testing::ProgramRun;
using kobiki::testing::ReadFile;
using kobiki::testing::RunEngine;
using kobiki::testing::RunProgram;
using kobiki::testing::SampleText;
using kobiki::testing::TempFolder;
using kobiki::testing::ToolProgram;
using kobiki::testing::WriteFile;

constexpr int kInterrupted = 130;

// Long enough that packing it takes well over a second on any machine.
constexpr std::size_t kBigFile = 64u << 20;

ProgramRun InterruptAfter(Program program, std::chrono::milliseconds delay) {
  program.signal = MidRunSignal{SIGINT, delay, std::nullopt};
  return RunProgram(program);
}

TEST(KobikiLhaInterruptTest, CtrlCWhileAddingLeavesTheArchiveAsItWas) {
  TempFolder folder;
  WriteFile(folder / "small.txt", "small\n");
  const std::string archive = folder / "kept.lzh";
  ASSERT_EQ(RunEngine({"a", archive, folder / "small.txt"}).result, kUnlhaOk);
  const std::string before = ReadFile(archive);
  WriteFile(folder / "big.txt", SampleText(kBigFile, 3));

  const ProgramRun run = InterruptAfter(ToolProgram({"a", archive, folder / "big.txt"}),
                                        std::chrono::milliseconds(300));
  ASSERT_TRUE(run.signalSent) << run;
  EXPECT_EQ(run.exitStatus, kInterrupted) << run;
  EXPECT_TRUE(ReadFile(archive) == before) << "the archive changed";
  EXPECT_TRUE(HiddenFiles(folder.path()).empty()) << "a temporary file was left";
}

TEST(KobikiLhaInterruptTest, CtrlCWhileExtractingLeavesNoPartialFile) {
  TempFolder folder;
  const std::string text = SampleText(kBigFile, 4);
  WriteFile(folder / "big.txt", text);
  const std::string archive = folder / "big.lzh";
  ASSERT_EQ(RunEngine({"a", archive, folder / "big.txt"}).result, kUnlhaOk);
  const std::string out = folder / "out";

  const ProgramRun run =
      InterruptAfter(ToolProgram({"x", archive, out + "/", "*.*"}), std::chrono::milliseconds(40));
  ASSERT_TRUE(run.signalSent) << run;
  EXPECT_EQ(run.exitStatus, kInterrupted) << run;
  // Either nothing came out or, if the signal came after the last block,
  // the whole file: never a part of it and never a temporary file.
  for (const std::string& file : FilesBelow(out)) {
    EXPECT_EQ(file, "big.txt");
    EXPECT_TRUE(ReadFile(out + "/" + file) == text) << "a partial file was left";
  }
  EXPECT_TRUE(HiddenFiles(out).empty()) << "a temporary file was left";
}

TEST(KobikiLhaInterruptTest, NoProgressLineWhenStandardErrorIsNoTerminal) {
  TempFolder folder;
  WriteFile(folder / "a.txt", SampleText(4u << 20, 5));
  const ProgramRun add = RunProgram(ToolProgram({"a", folder / "a.lzh", folder / "a.txt"}));
  ASSERT_EQ(add.exitStatus, 0) << add;
  const ProgramRun test = RunProgram(ToolProgram({"t", folder / "a.lzh"}));
  EXPECT_EQ(test.exitStatus, 0) << test;
  EXPECT_EQ(test.err, "");
  EXPECT_EQ(add.err, "");
}

// script(1) gives the tool a terminal, as a person at a shell has.
TEST(KobikiLhaInterruptTest, AProgressLineWhenStandardErrorIsATerminal) {
  TempFolder folder;
  WriteFile(folder / "a.txt", SampleText(4u << 20, 6));
  ASSERT_EQ(RunEngine({"a", folder / "a.lzh", folder / "a.txt"}).result, kUnlhaOk);
  const std::string tool = kobiki::testing::BuildPath("kobiki-lha");
  const ProgramRun test =
      RunProgram(Program({"script", "-qec", tool + " t " + (folder / "a.lzh"), "/dev/null"}));
  EXPECT_EQ(test.exitStatus, 0) << test;
  EXPECT_NE(test.out.find("%  "), std::string::npos) << test;
  EXPECT_NE(test.out.find("a.txt"), std::string::npos) << test;
}

}  // namespace
}  // namespace lha
