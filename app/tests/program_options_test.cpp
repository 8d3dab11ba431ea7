/*
 * Checks AnswerBeforeStart, which answers --version and --help with text to print and returns
 * nothing for any other arguments, so the window opens.
 */
#include "app/program_options.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace kobiki {
namespace {

TEST(ProgramOptionsTest, VersionAndHelpAreAnsweredBeforeStart) {
  EXPECT_EQ(AnswerBeforeStart({"--version"}), "Kobiki " KOBIKI_VERSION "\n");
  // Two digits after the point, as in 1.00: CMake must not shorten it.
  EXPECT_THAT(kProductVersion, ::testing::MatchesRegex("[0-9]+\\.[0-9][0-9]"));
  const std::optional<std::string> help = AnswerBeforeStart({"--help"});
  ASSERT_TRUE(help.has_value());
  EXPECT_NE(help->find("--version"), std::string::npos);
  EXPECT_NE(help->find("--open"), std::string::npos);
}

TEST(ProgramOptionsTest, EverythingElseOpensTheWindow) {
  const std::vector<std::string> cases[] = {
      {}, {"/arc/a.lzh"}, {"/doc/a.txt", "--version"}, {"-v"}, {"--versions"}};
  for (const auto& arguments : cases) EXPECT_FALSE(AnswerBeforeStart(arguments).has_value());
}

}  // namespace
}  // namespace kobiki
