/*
 * Checks EnsureTemporaryFolder, which creates a missing folder and its missing parents with mode
 * 0700, and fails with a reason naming the blocking path. Also checks TemporaryFolderOf, which
 * takes the folder text of the readme path.
 */
#include "commands/temporary_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "commands/tests/test_support.h"

namespace kobiki {
namespace {

using testing::ModeOf;
using testing::TempFolder;

TEST(TemporaryFolder, MissingFoldersAreCreatedWithMode0700) {
  TempFolder temp;
  const std::string folder = temp / "a/b/c";
  std::string error;
  ASSERT_TRUE(EnsureTemporaryFolder(folder, &error)) << error;
  EXPECT_EQ(ModeOf(temp / "a"), 0700u);
  EXPECT_EQ(ModeOf(temp / "a/b"), 0700u);
  EXPECT_EQ(ModeOf(folder), 0700u);
}

TEST(TemporaryFolder, AnExistingFolderIsLeftAsItIs) {
  TempFolder temp;
  ::chmod(temp.path().c_str(), 0755);
  std::string error;
  ASSERT_TRUE(EnsureTemporaryFolder(temp.path().string(), &error));
  EXPECT_EQ(ModeOf(temp.path()), 0755u);
  // A closing slash names the same folder and also succeeds.
  ASSERT_TRUE(EnsureTemporaryFolder(temp.path().string() + "/", &error));
}

TEST(TemporaryFolder, AFileInTheWayIsAnErrorWithItsReason) {
  TempFolder temp;
  std::ofstream(temp / "file") << "x";
  // The file itself and a folder below it both fail, and each error names the file.
  for (const std::string& folder : {temp / "file", temp / "file/below"}) {
    std::string error;
    EXPECT_FALSE(EnsureTemporaryFolder(folder, &error)) << folder;
    EXPECT_NE(error.find(temp / "file"), std::string::npos) << error;
  }
}

TEST(TemporaryFolder, IsTheFolderOfReadmePathMadeAbsolute) {
  EXPECT_EQ(TemporaryFolderOf("/tmp/readme.txt"), "/tmp");
  // Only the last slash is dropped, so a doubled slash leaves one behind.
  EXPECT_EQ(TemporaryFolderOf("/tmp//readme.txt"), "/tmp/");
  EXPECT_EQ(TemporaryFolderOf("/readme.txt"), "/");
  EXPECT_EQ(TemporaryFolderOf("rel/readme.txt"),
            (std::filesystem::current_path() / "rel/").string());
}

}  // namespace
}  // namespace kobiki
