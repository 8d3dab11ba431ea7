// An add that dies or fails part way must leave the archive as it was.
// The engine runs as the kobiki-lha tool in a child process, which the
// test kills at many different moments.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "lha/write/tests/engine_helpers.h"
#include "lha/write/tests/temp_folder.h"

namespace lha {
namespace {

namespace fs = std::filesystem;
using testing::HiddenFiles;
using testing::Quote;
using testing::ReadFile;
using testing::RunEngine;
using testing::TempFolder;
using testing::WriteFile;

const std::string kTool = std::string(KOBIKI_BINARY_DIR) + "/kobiki-lha";

// Compressible but not trivially: hexadecimal digits of noise.
std::string LargeFile(std::size_t size) {
  std::mt19937 rng(11);
  std::string out(size, '\0');
  for (auto& c : out) c = "0123456789abcdef \n"[rng() % 18];
  return out;
}

pid_t StartAdd(const std::string& archive, const std::string& file, rlim_t fileSizeLimit = RLIM_INFINITY) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (fileSizeLimit != RLIM_INFINITY) {
      rlimit limit{fileSizeLimit, fileSizeLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execl(kTool.c_str(), kTool.c_str(), "a", archive.c_str(), file.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

int Wait(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

void SleepFor(std::chrono::microseconds delay) {
  const timespec t{static_cast<time_t>(delay.count() / 1000000), static_cast<long>(delay.count() % 1000000) * 1000};
  nanosleep(&t, nullptr);
}

class FaultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kTool)) << "build kobiki-lha first";
    WriteFile(dir_ / "small.txt", "a small file\n");
    WriteFile(dir_ / "big.txt", LargeFile(8 * 1000 * 1000));
    ASSERT_EQ(RunEngine("a " + Quote(Archive()) + " " + Quote(dir_ / "small.txt")).code, kUnlhaOk);
    before_ = ReadFile(Archive());
  }

  std::string Archive() const { return dir_ / "arc.lzh"; }

  TempFolder dir_;
  std::string before_;
};

TEST_F(FaultTest, KilledAddLeavesTheOldOrTheWholeNewArchive) {
  // The complete result, and how long it takes to make.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Wait(StartAdd(Archive(), dir_ / "big.txt")), 0);
  const auto full = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
  const std::string after = ReadFile(Archive());
  ASSERT_NE(after, before_);

  constexpr int kTrials = 24;
  int killedWhileWriting = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    SCOPED_TRACE(trial);
    WriteFile(Archive(), before_);
    const pid_t pid = StartAdd(Archive(), dir_ / "big.txt");
    SleepFor(full * trial / kTrials);
    kill(pid, SIGKILL);
    Wait(pid);
    const std::string now = ReadFile(Archive());
    ASSERT_TRUE(now == before_ || now == after);
    if (!HiddenFiles(dir_.path()).empty()) ++killedWhileWriting;
  }
  EXPECT_GT(killedWhileWriting, 0);

  // The next add removes what a killed run left behind.
  WriteFile(Archive(), before_);
  ASSERT_EQ(Wait(StartAdd(Archive(), dir_ / "big.txt")), 0);
  EXPECT_EQ(ReadFile(Archive()), after);
  EXPECT_TRUE(HiddenFiles(dir_.path()).empty());
}

TEST_F(FaultTest, TerminatedAddRemovesItsTemporaryFile) {
  for (int delayMs : {20, 60, 150}) {
    SCOPED_TRACE(delayMs);
    WriteFile(Archive(), before_);
    const pid_t pid = StartAdd(Archive(), dir_ / "big.txt");
    SleepFor(std::chrono::milliseconds(delayMs));
    kill(pid, SIGTERM);
    Wait(pid);
    const std::string now = ReadFile(Archive());
    EXPECT_TRUE(now == before_ || RunEngine("t " + Quote(Archive())).code == kUnlhaOk);
    EXPECT_TRUE(HiddenFiles(dir_.path()).empty());
  }
}

TEST_F(FaultTest, FileSizeLimitFailsCleanly) {
  const int status = Wait(StartAdd(Archive(), dir_ / "big.txt", before_.size() + 100000));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadFile(Archive()), before_);
  EXPECT_TRUE(HiddenFiles(dir_.path()).empty());
}

}  // namespace
}  // namespace lha
