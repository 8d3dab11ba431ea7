// An add that dies or fails part way must leave the archive as it was.
// The engine runs as the kobiki-lha tool in a child process, which the
// test kills at many different moments.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "testing/files.h"
#include "testing/paths.h"
#include "testing/run_engine.h"
#include "testing/run_program.h"
#include "testing/temp_folder.h"

namespace lha {
namespace {

namespace fs = std::filesystem;
using kobiki::testing::HiddenFiles;
using kobiki::testing::MidRunSignal;
using kobiki::testing::Program;
using kobiki::testing::ProgramRun;
using kobiki::testing::ReadFile;
using kobiki::testing::RunEngine;
using kobiki::testing::RunProgram;
using kobiki::testing::TempFolder;
using kobiki::testing::WriteFile;

// Compressible but not trivially: hexadecimal digits of noise.
std::string LargeFile(std::size_t size) {
  std::mt19937 rng(11);
  std::string out(size, '\0');
  for (auto& c : out) c = "0123456789abcdef \n"[rng() % 18];
  return out;
}

// kobiki-lha adding `file` to `archive`.
Program Add(const std::string& archive, const std::string& file) {
  return kobiki::testing::ToolProgram({"a", archive, file});
}

// The same, killed with `signal` after `delay`.
Program AddKilled(const std::string& archive, const std::string& file, int signal,
                  std::chrono::microseconds delay) {
  Program add = Add(archive, file);
  add.signal = MidRunSignal{signal, delay, std::nullopt};
  return add;
}

class FaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kobiki::testing::BuildPath("kobiki-lha"))) << "build kobiki-lha first";
    WriteFile(dir_ / "small.txt", "a small file\n");
    WriteFile(dir_ / "big.txt", LargeFile(8 * 1000 * 1000));
    ASSERT_EQ(RunEngine({"a", Archive(), dir_ / "small.txt"}).result, kUnlhaOk);
    before_ = ReadFile(Archive());
  }

  std::string Archive() const { return dir_ / "arc.lzh"; }

  TempFolder dir_;
  std::string before_;
};

TEST_F(FaultTest, KilledAddLeavesTheOldOrTheWholeNewArchive) {
  // The complete result, and how long it takes to make.
  const ProgramRun whole = RunProgram(Add(Archive(), dir_ / "big.txt"));
  ASSERT_TRUE(whole.Succeeded()) << whole;
  const std::chrono::microseconds full = whole.elapsed;
  const std::string after = ReadFile(Archive());
  ASSERT_NE(after, before_);

  constexpr int kTrials = 24;
  int killedWhileWriting = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE(trial);
    WriteFile(Archive(), before_);
    RunProgram(AddKilled(Archive(), dir_ / "big.txt", SIGKILL, full * trial / kTrials));
    const std::string now = ReadFile(Archive());
    ASSERT_TRUE(now == before_ || now == after);
    if (!HiddenFiles(dir_.path()).empty()) ++killedWhileWriting;
  }
  EXPECT_GT(killedWhileWriting, 0);

  // The next add removes what a killed run left behind.
  WriteFile(Archive(), before_);
  const ProgramRun again = RunProgram(Add(Archive(), dir_ / "big.txt"));
  ASSERT_TRUE(again.Succeeded()) << again;
  EXPECT_EQ(ReadFile(Archive()), after);
  EXPECT_TRUE(HiddenFiles(dir_.path()).empty());
}

TEST_F(FaultTest, TerminatedAddRemovesItsTemporaryFile) {
  for (int delayMs : {20, 60, 150}) {
    SCOPED_TRACE(delayMs);
    WriteFile(Archive(), before_);
    RunProgram(AddKilled(Archive(), dir_ / "big.txt", SIGTERM, std::chrono::milliseconds(delayMs)));
    const std::string now = ReadFile(Archive());
    EXPECT_TRUE(now == before_ || RunEngine({"t", Archive()}).result == kUnlhaOk);
    EXPECT_TRUE(HiddenFiles(dir_.path()).empty());
  }
}

TEST_F(FaultTest, FileSizeLimitFailsCleanly) {
  Program add = Add(Archive(), dir_ / "big.txt");
  add.fileSizeLimit = before_.size() + 100000;
  const ProgramRun run = RunProgram(add);
  ASSERT_GE(run.exitStatus, 0) << run;  // it exited, no signal ended it
  EXPECT_NE(run.exitStatus, 0);
  EXPECT_EQ(ReadFile(Archive()), before_);
  EXPECT_TRUE(HiddenFiles(dir_.path()).empty());
}

}  // namespace
}  // namespace lha
