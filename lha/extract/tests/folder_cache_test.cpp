/*
 * Tests FolderCache against real temporary folders. Where a walk leads is checked by comparing the
 * handle's device and inode with a path, and handle reuse by counting the process's open
 * descriptors. The cases cover reuse and creation, refusal of links and files on the way, Forget
 * after a folder is swapped for a link, the capacity bound, very deep paths and a lowered
 * descriptor limit.
 */
#include "lha/extract/folder_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/temp_folder.h"

namespace lha {
namespace {

namespace fs = std::filesystem;
using kobiki::testing::TempFolder;

// Counts the entries of /proc/self/fd, so it needs a system that has it. The iterator's own
// descriptor is counted alike in every call, so only differences between calls mean anything.
std::size_t OpenDescriptors() {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
}

FolderHandle OpenBase(const std::string& path) {
  return FolderHandle(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

// Compares device and inode, so the check holds whatever spelling of the path led to the folder.
bool SameFolder(const FolderHandle& handle, const std::string& path) {
  struct stat a {
  }, b{};
  return ::fstat(handle.fd(), &a) == 0 && ::stat(path.c_str(), &b) == 0 && a.st_ino == b.st_ino &&
         a.st_dev == b.st_dev;
}

TEST(FolderCacheTest, MakesFoldersOnceAndReusesTheirHandles) {
  TempFolder temp;
  const FolderHandle base = OpenBase(temp.path());
  FolderCache cache(base);
  FolderCache::Walk walk = cache.Open({"a", "b", "c"}, /*create=*/true);
  ASSERT_EQ(walk.failure, WalkFailure::kNone) << walk.problem;
  EXPECT_TRUE(SameFolder(*walk.folder, temp / "a/b/c"));

  // The same folder and a sibling below a cached parent: no walk from the
  // base, so at most the sibling's one new descriptor.
  const std::size_t before = OpenDescriptors();
  walk = cache.Open({"a", "b", "c"}, true);
  EXPECT_TRUE(SameFolder(*walk.folder, temp / "a/b/c"));
  // A cached folder is handed back without opening anything.
  EXPECT_EQ(OpenDescriptors(), before);
  walk = cache.Open({"a", "b", "d"}, true);
  ASSERT_EQ(walk.failure, WalkFailure::kNone) << walk.problem;
  EXPECT_TRUE(SameFolder(*walk.folder, temp / "a/b/d"));
  // Only "d" is opened, below the cached "a/b".
  EXPECT_EQ(OpenDescriptors(), before + 1);

  // No components: the base itself.
  walk = cache.Open({}, false);
  // The base handle itself comes back, compared by address.
  EXPECT_EQ(walk.folder, &base);
  // Without create, a missing folder fails and is not made.
  walk = cache.Open({"a", "missing"}, false);
  EXPECT_EQ(walk.failure, WalkFailure::kNotWritable);
  EXPECT_FALSE(fs::exists(temp / "a/missing"));
}

TEST(FolderCacheTest, RefusesLinksAndFilesOnTheWay) {
  TempFolder temp;
  TempFolder outside;
  fs::create_directory(temp / "base");
  fs::create_directory_symlink(outside.path(), temp / "base/link");
  { std::ofstream(temp / "base/file") << "x"; }
  const FolderHandle base = OpenBase(temp / "base");
  FolderCache cache(base);

  struct Case {
    std::vector<std::string> components;
    WalkFailure failure;
    std::string problem;
  };
  // A link fails with the same phrase whether it is the last component or in the middle. A plain
  // file gives kNotWritable rather than kUnsafe, and missing folders below are made.
  const Case cases[] = {
      {{"link"}, WalkFailure::kUnsafe, "\"link\" is a symbolic link"},
      {{"link", "x"}, WalkFailure::kUnsafe, "\"link\" is a symbolic link"},
      {{"file"}, WalkFailure::kNotWritable, "\"file\" is a file, not a folder"},
      {{"new", "deeper"}, WalkFailure::kNone, ""},
  };
  for (const Case& c : cases) {
    const FolderCache::Walk walk = cache.Open(c.components, /*create=*/true);
    EXPECT_EQ(walk.failure, c.failure) << c.components.back();
    EXPECT_EQ(walk.problem, c.problem);
  }
  // Nothing was created through the link.
  EXPECT_TRUE(fs::is_empty(outside.path()));

  // A cached folder swapped for a link: once forgotten, the walk sees it.
  ASSERT_EQ(cache.Open({"sub"}, true).failure, WalkFailure::kNone);
  fs::rename(temp / "base/sub", temp / "moved");
  fs::create_directory_symlink(outside.path(), temp / "base/sub");
  // Until Forget, the cached "sub" descriptor would still refer to the moved folder. After Forget
  // none is held, and the next walk starts again from the base.
  cache.Forget();
  EXPECT_EQ(cache.open(), 0u);
  EXPECT_EQ(cache.Open({"sub", "x"}, true).failure, WalkFailure::kUnsafe);
  EXPECT_TRUE(fs::is_empty(outside.path()));
}

TEST(FolderCacheTest, HoldsNoMoreThanItsCapacity) {
  TempFolder temp;
  const FolderHandle base = OpenBase(temp.path());
  FolderCache cache(base, /*capacity=*/4);
  const std::size_t before = OpenDescriptors();
  for (int i = 0; i < 50; ++i) {
    // Seven first-level folders and fifty second-level ones are far more than four, so the cache
    // must give handles back to stay within its capacity.
    const FolderCache::Walk walk =
        cache.Open({"d" + std::to_string(i % 7), "e" + std::to_string(i)}, true);
    ASSERT_EQ(walk.failure, WalkFailure::kNone) << walk.problem;
    EXPECT_TRUE(
        SameFolder(*walk.folder, temp / ("d" + std::to_string(i % 7) + "/e" + std::to_string(i))));
    EXPECT_LE(cache.open(), 4u);
    EXPECT_LE(OpenDescriptors(), before + 4);
  }
}

// Below the cached levels the walk holds one handle at a time, and the
// folder asked for stays valid.
TEST(FolderCacheTest, WalksDeepPathsWithFewHandles) {
  TempFolder temp;
  const FolderHandle base = OpenBase(temp.path());
  FolderCache cache(base, /*capacity=*/8);
  // Forty levels below the cached depth. `path` is built to the same depth so the result can be
  // compared.
  const std::vector<std::string> deep(FolderCache::kCachedDepth + 40, "d");
  std::string path = temp.path().string();
  for (std::size_t i = 0; i < deep.size(); ++i) path += "/d";
  const std::size_t before = OpenDescriptors();
  for (int round = 0; round < 2; ++round) {
    const FolderCache::Walk walk = cache.Open(deep, true);
    ASSERT_EQ(walk.failure, WalkFailure::kNone) << walk.problem;
    EXPECT_TRUE(SameFolder(*walk.folder, path));
    // Eight for the capacity plus one for the handle the walk holds at its current level.
    EXPECT_LE(OpenDescriptors(), before + 8 + 1);
  }
}

// With the descriptor limit just above what the process holds, the cache
// gives its handles back and goes on instead of failing.
TEST(FolderCacheTest, CopesWithRunningOutOfDescriptors) {
  TempFolder temp;
  const FolderHandle base = OpenBase(temp.path());
  FolderCache cache(base, /*capacity=*/64);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &saved), 0);
  rlimit tight = saved;
  // Leaves six descriptors to spare, far fewer than the capacity of 64, so opening fails long
  // before the cache is full.
  tight.rlim_cur = OpenDescriptors() + 6;
  ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &tight), 0);
  std::vector<std::string> failures;
  for (int i = 0; i < 40; ++i) {
    const FolderCache::Walk walk = cache.Open({"f" + std::to_string(i), "g", "h"}, true);
    if (walk.failure != WalkFailure::kNone) failures.push_back(walk.problem);
  }
  ::setrlimit(RLIMIT_NOFILE, &saved);
  EXPECT_TRUE(failures.empty()) << failures.front();
  EXPECT_TRUE(fs::is_directory(temp / "f39/g/h"));
}

}  // namespace
}  // namespace lha
