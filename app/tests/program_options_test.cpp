#include "app/program_options.h"

#include <gtest/gtest.h>

namespace kobiki {
namespace {

TEST(ProgramOptionsTest, VersionAndHelpAreAnsweredBeforeStart) {
  EXPECT_EQ(AnswerBeforeStart({"--version"}), "Kobiki 1.00\n");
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
