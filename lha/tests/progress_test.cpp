// Progress and cancellation through lha::RunCommandLine: the callback sees
// bytes move towards a total, and a cancel at any moment leaves finished
// entries, no partial file and an unchanged archive.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lha/engine.h"
#include "testing/files.h"
#include "testing/run_engine.h"
#include "testing/sample_data.h"
#include "testing/temp_folder.h"

namespace lha {
namespace {

using kobiki::testing::ReadFile;
using kobiki::testing::RunEngine;
using kobiki::testing::SampleText;
using kobiki::testing::TempFolder;
using kobiki::testing::WriteFile;

// Each entry is 3 << 20 = 3,145,728 bytes, so the three entries make a total of 9,437,184 bytes,
// and one entry spans 48 blocks of 64 KiB.
constexpr std::size_t kEntrySize = 3 << 20;
const std::vector<std::string> kNames = {"one.txt", "two.txt", "three.txt"};

class ProgressTest : public ::testing::Test {
 protected:
  // Each file gets a different SampleText seed (its index). A failed build of the archive stops
  // every test in this fixture before it starts.
  void SetUp() override {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
      WriteFile(folder / kNames[i], SampleText(kEntrySize, static_cast<unsigned>(i)));
    }
    // The folder word ends in '/', and the names that follow are given relative to it.
    std::vector<std::string> words = {"a", archive, folder.path().string() + "/"};
    words.insert(words.end(), kNames.begin(), kNames.end());
    ASSERT_EQ(RunEngine(words).result, kUnlhaOk);
  }

  // Runs `words`, cancelling once `share` of the announced total is done
  // (never, for a share above 1).
  RunResult RunCancellingAt(const std::vector<std::string>& words, double share) {
    RunOptions options;
    lastDone = 0;
    // The callback checks that bytesDone never goes back and never passes the total. The cases
    // below treat a false return as a request to cancel.
    options.progress = [&](const Progress& progress) {
      EXPECT_GE(progress.bytesDone, lastDone);
      EXPECT_LE(progress.bytesDone, progress.bytesTotal);
      lastDone = progress.bytesDone;
      lastTotal = progress.bytesTotal;
      ++calls;
      // This returns false once bytesDone reaches share of the total. With share 0.5 that is at
      // 4,718,592 bytes, which lies inside the second entry (3,145,728 to 6,291,456). With share
      // 0, 0 < 0 is false on the first call. With share 2 it never returns false.
      return static_cast<double>(progress.bytesDone) <
             share * static_cast<double>(progress.bytesTotal);
    };
    return RunEngine(words, options);
  }

  TempFolder folder;
  std::string archive = folder / "packed.lzh";
  // Only lastDone is reset by each RunCancellingAt. lastTotal and calls carry over between runs
  // within one test.
  std::uint64_t lastDone = 0;
  std::uint64_t lastTotal = 0;
  int calls = 0;
};

struct CancelCase {
  const char* name;
  double share;
  std::int32_t result;
  std::size_t filesLeft;  // whole files the extraction leaves
};

class CancelExtractTest : public ProgressTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelExtractTest, KeepsFinishedEntriesAndNoPartialFile) {
  const CancelCase& c = GetParam();
  const std::string out = folder / "out";
  const RunResult run = RunCancellingAt({"x", archive, out + "/", "*.*"}, c.share);
  EXPECT_EQ(run.result, c.result) << run.output;
  // This holds even for AtTheStart, which cancels on the first callback, so the full
  // 9,437,184-byte total must already be announced by then.
  EXPECT_EQ(lastTotal, kNames.size() * kEntrySize);
  std::size_t whole = 0;
  for (const auto& file : std::filesystem::directory_iterator(out)) {
    // A partly written file would show a size below kEntrySize.
    EXPECT_EQ(file.file_size(), kEntrySize) << file.path() << " is partial";
    ++whole;
  }
  EXPECT_EQ(whole, c.filesLeft);
  if (c.result == kUnlhaCancelled) EXPECT_NE(run.output.find("Cancelled"), std::string::npos);
}

// A share of 0.999 cancels about 9,437 bytes before the end, inside the last block of the third
// entry, so two files are left whole.
INSTANTIATE_TEST_SUITE_P(Moments, CancelExtractTest,
                         ::testing::Values(CancelCase{"AtTheStart", 0, kUnlhaCancelled, 0},
                                           CancelCase{"InTheSecondEntry", 0.5, kUnlhaCancelled, 1},
                                           CancelCase{"InTheLastBlock", 0.999, kUnlhaCancelled, 2},
                                           CancelCase{"Never", 2, kUnlhaOk, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgressTest, TestReportsEveryByteAndStopsWhenCancelled) {
  EXPECT_EQ(RunCancellingAt({"t", archive}, 2).result, kUnlhaOk);
  EXPECT_EQ(lastDone, kNames.size() * kEntrySize);
  // With 48 blocks per entry, this expects at least 3 * 48 = 144 callbacks, and calls has not yet
  // been raised by another run.
  EXPECT_GE(calls, 3 * static_cast<int>(kEntrySize / (64 * 1024)));  // block by block
  // Cancelling at half of the total must stop the test command before every byte is reported.
  EXPECT_EQ(RunCancellingAt({"t", archive}, 0.5).result, kUnlhaCancelled);
  EXPECT_LT(lastDone, kNames.size() * kEntrySize);
}

// A rewrite that is cancelled, early or late, leaves the archive as it was.
TEST_F(ProgressTest, CancelledChangesLeaveTheArchiveUnchanged) {
  const std::string before = ReadFile(archive);
  WriteFile(folder / "four.txt", SampleText(kEntrySize, 9));
  // Both the add and the delete are cancelled at the first callback, halfway through, and in the
  // last block. After each one the archive bytes are compared with the original.
  for (double share : {0.0, 0.5, 0.999}) {
    const RunResult add = RunCancellingAt({"a", archive, folder / "four.txt"}, share);
    EXPECT_EQ(add.result, kUnlhaCancelled) << share << ": " << add.output;
    EXPECT_TRUE(ReadFile(archive) == before) << "changed after a cancel at " << share;
    const RunResult del = RunCancellingAt({"d", archive, "one.txt"}, share);
    EXPECT_EQ(del.result, kUnlhaCancelled) << share << ": " << del.output;
    EXPECT_TRUE(ReadFile(archive) == before) << "changed after a cancel at " << share;
  }
  // The uncancelled delete must change the archive. After it, no file in the folder may carry
  // "kobiki-tmp" in its name.
  EXPECT_EQ(RunCancellingAt({"d", archive, "one.txt"}, 2).result, kUnlhaOk);
  EXPECT_FALSE(ReadFile(archive) == before);
  for (const auto& file : std::filesystem::directory_iterator(folder.path())) {
    EXPECT_EQ(file.path().filename().string().find("kobiki-tmp"), std::string::npos) << file.path();
  }
}

TEST_F(ProgressTest, WithoutACallbackNothingChanges) {
  // No RunOptions are passed, so no progress callback is set.
  const RunResult run = RunEngine({"t", archive});
  EXPECT_EQ(run.result, kUnlhaOk) << run.output;
}

}  // namespace
}  // namespace lha
