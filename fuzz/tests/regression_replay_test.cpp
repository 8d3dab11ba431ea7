// Every input that ever broke a fuzz target, replayed through the same
// entry point. An input lives in fuzz/regressions/<target>/; a broken
// promise aborts, which fails the test.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/entries/fuzz_entries.h"
#include "testing/files.h"
#include "testing/paths.h"

namespace kobiki::fuzz {
namespace {

struct Target {
  const char* folder;
  int (*entry)(const std::uint8_t*, std::size_t);
};

void PrintTo(const Target& target, std::ostream* out) { *out << target.folder; }

const Target kTargets[] = {
    {"archive", FuzzArchive},          {"decoder", FuzzDecoder}, {"listing", FuzzListing},
    {"command_line", FuzzCommandLine}, {"names", FuzzNames},     {"headers", FuzzHeaders},
};

class RegressionReplay : public ::testing::TestWithParam<Target> {};

TEST_P(RegressionReplay, EveryKeptInputPasses) {
  const std::filesystem::path folder = testing::SourcePath("fuzz/regressions/") + GetParam().folder;
  ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder;
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    if (!file.is_regular_file() || file.path().filename().string().starts_with(".")) continue;
    SCOPED_TRACE(file.path().string());
    const std::vector<std::uint8_t> input = testing::ReadBytes(file.path());
    EXPECT_EQ(GetParam().entry(input.data(), input.size()), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Fuzz, RegressionReplay, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.folder); });

// The entry points themselves must notice a broken promise, or replaying
// inputs through them would prove nothing.
TEST(RegressionReplayDeathTest, BrokenPromiseAborts) {
  EXPECT_DEATH(Require(false, "a test of the alarm"), "broken promise: a test of the alarm");
}

}  // namespace
}  // namespace kobiki::fuzz
