// The kit's promises that no other test leans on in full: how a program
// ended and what it wrote, kept apart; the deadline and the signal sent
// part way; and a temporary folder that goes with everything in it but
// never follows a link out.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>

#include "testing/files.h"
#include "testing/run_program.h"
#include "testing/temp_folder.h"

namespace kobiki::testing {
namespace {

using std::chrono::milliseconds;

// The shell writes one line to each stream and exits with 3, and the two lines must come back
// apart.
TEST(RunProgramTest, ReportsStatusAndBothStreamsApart) {
  const ProgramRun run = RunProgram(Program({"sh", "-c", "echo out; echo err >&2; exit 3"}));
  EXPECT_TRUE(run.started) << run;
  EXPECT_EQ(run.exitStatus, 3);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.out, "out\n");
  EXPECT_EQ(run.err, "err\n");
  EXPECT_FALSE(run.Succeeded());
}

TEST(RunProgramTest, RunsInItsFolderWithItsVariablesAndLimits) {
  TempFolder folder;
  // pwd must print the given folder, and the value holds a space to show it arrives whole.
  Program program({"sh", "-c", "pwd; echo \"$KOBIKI_KIT_WORD\"; ulimit -f"}, folder.path());
  program.environment = {{"KOBIKI_KIT_WORD", "two words"}};
  // 1 << 20 bytes is 1,048,576, which over 512 gives the 2048 expected below.
  program.fileSizeLimit = 1 << 20;
  const ProgramRun run = RunProgram(program);
  ASSERT_TRUE(run.Succeeded()) << run;
  EXPECT_EQ(run.out,
            folder.path().string() + "\ntwo words\n2048\n");  // ulimit counts 512-byte blocks
}

TEST(RunProgramTest, AProgramThatCannotStartSaysWhy) {
  // The error text must name the path that failed.
  const ProgramRun run = RunProgram(Program({"/nonexistent/kobiki-kit-program"}));
  EXPECT_FALSE(run.started);
  EXPECT_NE(run.error.find("/nonexistent/kobiki-kit-program"), std::string::npos) << run.error;
}

TEST(RunProgramTest, StopsAtTheDeadlineAndSendsItsSignal) {
  Program hang({"sleep", "20"});
  // The sleep would take 20 s, so an elapsed time under 5000 ms shows the deadline ended it with
  // SIGKILL.
  hang.deadline = milliseconds(200);
  const ProgramRun late = RunProgram(hang);
  EXPECT_TRUE(late.timedOut);
  EXPECT_EQ(late.signal, SIGKILL);
  EXPECT_LT(late.elapsed, milliseconds(5000));

  hang.deadline = milliseconds(20000);
  // With the deadline moved to 20 s, only SIGTERM at 100 ms can end the run, so timedOut stays
  // false.
  hang.signal = MidRunSignal{SIGTERM, milliseconds(100), std::nullopt};
  const ProgramRun timed = RunProgram(hang);
  EXPECT_TRUE(timed.signalSent);
  EXPECT_FALSE(timed.timedOut);
  EXPECT_EQ(timed.signal, SIGTERM);
  EXPECT_GE(timed.elapsed, milliseconds(100));

  // exec makes the sleep take the shell's process, so the SIGINT sent once "ready" appears reaches
  // the sleep itself.
  Program talker({"sh", "-c", "echo ready; exec sleep 20"});
  talker.signal = MidRunSignal{SIGINT, std::nullopt, "ready"};
  const ProgramRun onOutput = RunProgram(talker);
  EXPECT_TRUE(onOutput.signalSent);
  EXPECT_EQ(onOutput.signal, SIGINT);
  EXPECT_EQ(onOutput.out, "ready\n");
  EXPECT_LT(onOutput.elapsed, milliseconds(5000));
}

TEST(TempFolderTest, GoesWithReadOnlyFoldersButNotWhereLinksLead) {
  TempFolder outside;
  WriteFile(outside / "precious.txt", "keep");
  std::filesystem::path removed;
  {
    // The tree under folder holds read-only folders and links to outside, and it is removed when
    // this scope ends.
    TempFolder folder(TempFolder::Place::kMemory);
    removed = folder.path();
    WriteFile(folder / "locked/deep/file.txt", "x");
    ASSERT_EQ(::symlink(outside.path().c_str(), (folder / "locked/link").c_str()), 0);
    ASSERT_EQ(::symlink((outside / "precious.txt").c_str(), (folder / "file-link").c_str()), 0);
    ASSERT_EQ(::chmod((folder / "locked/deep").c_str(), 0500), 0);
    ASSERT_EQ(::chmod((folder / "locked").c_str(), 0500), 0);
  }
  EXPECT_FALSE(Exists(removed));
  EXPECT_EQ(ReadFile(outside / "precious.txt"), "keep");
}

}  // namespace
}  // namespace kobiki::testing
