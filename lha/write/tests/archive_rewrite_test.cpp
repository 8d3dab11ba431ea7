/*
 * These tests exercise ArchiveRewrite on its own. Append, WriteAt and TruncateTo go to a temporary
 * file at TemporaryPathFor(archive), and Commit puts it in place of the archive. Without Commit,
 * after a WriteFailure, or on a fatal signal, the archive keeps its old bytes and no hidden file
 * remains. Runs that must hit a file-size limit or die of a signal do so in a forked child, so
 * only the child is affected.
 */
#include "lha/write/archive_rewrite.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "lha/write/write_failure.h"
#include "testing/files.h"
#include "testing/temp_folder.h"

namespace lha {
namespace {

using kobiki::testing::HiddenFiles;
using kobiki::testing::ModeOf;
using kobiki::testing::ReadFile;
using kobiki::testing::TempFolder;
using kobiki::testing::WriteFile;

TEST(ArchiveRewriteTest, CommitReplacesTheArchiveAndKeepsItsPermissions) {
  TempFolder dir;
  const std::string archive = dir / "a.lzh";
  WriteFile(archive, "old");
  chmod(archive.c_str(), 0640);
  {
    ArchiveRewrite out(archive);
    out.Append("new!", 4);
    // WriteAt overwrites a byte that was already appended: "new!" becomes "New!".
    out.WriteAt(0, "N", 1);
    out.Commit();
  }
  EXPECT_EQ(ReadFile(archive), "New!");
  // The committed file keeps the 0640 mode of the file it replaced.
  EXPECT_EQ(ModeOf(archive), 0640u);
  EXPECT_TRUE(HiddenFiles(dir.path()).empty());
}

TEST(ArchiveRewriteTest, CreatesAMissingArchive) {
  TempFolder dir;
  const std::string archive = dir / "new.lzh";
  ArchiveRewrite out(archive);
  out.Append("abc", 3);
  // TruncateTo(2) drops "c", so the next Append continues at offset 2, giving "abd".
  out.TruncateTo(2);
  out.Append("d", 1);
  out.Commit();
  EXPECT_EQ(ReadFile(archive), "abd");
}

TEST(ArchiveRewriteTest, AbandonedRewriteLeavesTheArchiveAndNoTemporaryFile) {
  TempFolder dir;
  const std::string archive = dir / "a.lzh";
  WriteFile(archive, "old");
  {
    ArchiveRewrite out(archive);
    out.Append("new", 3);
    EXPECT_TRUE(std::filesystem::exists(out.temporaryPath()));
  }
  EXPECT_EQ(ReadFile(archive), "old");
  EXPECT_TRUE(HiddenFiles(dir.path()).empty());
}

TEST(ArchiveRewriteTest, ChangesTheTargetOfALinkedArchive) {
  TempFolder dir;
  const std::string target = dir / "real.lzh";
  const std::string link = dir / "link.lzh";
  WriteFile(target, "old");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  // Rewriting through a symbolic link changes the target's contents and leaves the link in place.
  ArchiveRewrite out(link);
  out.Append("new", 3);
  out.Commit();
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFile(target), "new");
}

TEST(ArchiveRewriteTest, StaleTemporaryFileOfAKilledRunIsRemoved) {
  TempFolder dir;
  const std::string archive = dir / "a.lzh";
  WriteFile(archive, "old");
  // A temporary file that nobody holds a lock on is treated as left over and replaced.
  WriteFile(ArchiveRewrite::TemporaryPathFor(archive), "half-written");
  ArchiveRewrite out(archive);
  out.Append("new", 3);
  out.Commit();
  EXPECT_EQ(ReadFile(archive), "new");
  EXPECT_TRUE(HiddenFiles(dir.path()).empty());
}

TEST(ArchiveRewriteTest, TemporaryFileInUseMeansAnotherWriter) {
  TempFolder dir;
  const std::string archive = dir / "a.lzh";
  WriteFile(archive, "old");
  const std::string temp = ArchiveRewrite::TemporaryPathFor(archive);
  WriteFile(temp, "busy");
  const int fd = open(temp.c_str(), O_RDONLY);
  // An exclusive flock on the temporary path stands for a live writer. The constructor throws, and
  // neither file is touched.
  ASSERT_EQ(flock(fd, LOCK_EX), 0);
  EXPECT_THROW(ArchiveRewrite{archive}, WriteFailure);
  close(fd);
  EXPECT_EQ(ReadFile(archive), "old");
  EXPECT_EQ(ReadFile(temp), "busy");
}

// Runs `body` in a child process and returns its wait status.
template <typename Body>
int InChild(Body body) {
  const pid_t pid = fork();
  if (pid == 0) {
    body();
    // _exit leaves the child without running the test framework's exit handlers or static
    // destructors.
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

TEST(ArchiveRewriteTest, FileSizeLimitIsAWriteFailureThatLeavesNothing) {
  TempFolder dir;
  const std::string archive = dir / "a.lzh";
  WriteFile(archive, "old");
  const int status = InChild([&] {
    // A 4096-byte limit and a 100000-byte append. Under SIGXFSZ's default action the child would
    // die of the signal, so an exit status of 42 shows the limit came out as WriteFailure instead.
    rlimit limit{4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    const std::string big(100000, 'x');
    try {
      ArchiveRewrite out(archive);
      out.Append(big.data(), big.size());
      out.Commit();
    } catch (const WriteFailure&) {
      _exit(42);
    }
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 42);
  EXPECT_EQ(ReadFile(archive), "old");
  EXPECT_TRUE(HiddenFiles(dir.path()).empty());
}

TEST(ArchiveRewriteTest, CatchableSignalRemovesTheTemporaryFile) {
  TempFolder dir;
  const std::string archive = dir / "a.lzh";
  WriteFile(archive, "old");
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    const int status = InChild([&] {
      ArchiveRewrite out(archive);
      out.Append("new", 3);
      // The handler removes the temporary file and raises the signal again under its former
      // action, so the child dies of the same signal.
      raise(sig);
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), sig);
    EXPECT_EQ(ReadFile(archive), "old");
    EXPECT_TRUE(HiddenFiles(dir.path()).empty());
  }
}

}  // namespace
}  // namespace lha
