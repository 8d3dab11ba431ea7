/*
 * Tests ExtractSelectedForDrag against the real engine behind FakeWindow's fakes. The selected
 * entries are extracted into a fresh mode 0700 folder under ReadmePath's folder, and the offered
 * paths point into it. DragFolders records each such folder and removes all of them when it is
 * destroyed, while the temporary folder itself stays. Failures show one "err" message, and a
 * listed path that resolves outside the drag folder is never offered.
 */
#include "commands/drag_out.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "app/engine_archiver.h"
#include "archiver/testing/fake_window.h"
#include "commands/tests/test_support.h"
#include "lha/command_line.h"
#include "lha/engine.h"
#include "testing/files.h"
#include "testing/temp_folder.h"

namespace kobiki {
namespace {

namespace fs = std::filesystem;
using testing::EntryRow;
using testing::FakeWindow;
using testing::ReadFile;
using testing::TempFolder;
using testing::WriteFile;

// The fakes of FakeWindow around the real engine, on an archive of
// docs/ (a folder entry), docs/a.txt, docs/b.txt and c.txt.
struct DragOutFixture : ::testing::Test {
  TempFolder temp;
  FakeWindow fake;
  EngineArchiver engine;
  Window window{fake.vars,      fake.list,     fake.dialog, fake.pointer, fake.messages,
                fake.clipboard, fake.programs, fake.folder, engine,       0};
  std::string archive = temp / "TOOLS.LZH";

  void SetUp() override {
    fs::create_directories(temp.path() / "in/docs");
    WriteFile(temp.path() / "in/docs/a.txt", "alpha\n");
    WriteFile(temp.path() / "in/docs/b.txt", "beta\n");
    WriteFile(temp.path() / "in/c.txt", "gamma\n");
    const lha::RunResult packed = lha::RunCommandLine(
        lha::JoinWords({"a", archive, (temp.path() / "in").string() + "/", "docs", "c.txt"}));
    ASSERT_EQ(packed.result, 0) << packed.output;
    fake.vars.ArchivePath = archive;
    // ReadmePath points into temp/t, which does not exist, so the first drag must create it.
    fake.vars.ReadmePath = temp / "t/readme.txt";
    // The rows follow the archive's order, with the totals row last at index 4.
    for (const char* path : {"docs", "docs/a.txt", "docs/b.txt", "c.txt"}) {
      fake.list.rows.push_back(EntryRow(path));
    }
    fake.list.rows.push_back(testing::TotalsRow());
  }
  void Select(std::initializer_list<int> rows) { fake.list.selected = rows; }
};

TEST_F(DragOutFixture, SelectedEntriesAreExtractedIntoAPrivateFolderOfTheTemporaryFolder) {
  Select({1, 3, 4});  // docs/a.txt, c.txt and the totals row
  DragFolders folders;
  const std::vector<std::string> offered = ExtractSelectedForDrag(window, folders);

  ASSERT_EQ(folders.folders().size(), 1u);
  const fs::path folder = folders.folders()[0];
  EXPECT_EQ(folder.parent_path(), temp.path() / "t");  // made, as it was missing
  EXPECT_TRUE(folder.filename().string().starts_with("kobiki-drag-"));
  struct stat status {};
  ASSERT_EQ(::stat(folder.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  EXPECT_EQ(offered, (std::vector<std::string>{(folder / "docs/a.txt").string(),
                                               (folder / "c.txt").string()}));
  EXPECT_EQ(ReadFile(offered[0]), "alpha\n");
  EXPECT_EQ(ReadFile(offered[1]), "gamma\n");
  // b.txt was not selected, so it is not extracted either.
  EXPECT_FALSE(fs::exists(folder / "docs/b.txt"));
  EXPECT_TRUE(fake.messages.shown.empty());
  EXPECT_EQ(fake.pointer.current, MousePointer::kDefault);
}

TEST_F(DragOutFixture, AFolderEntryIsOfferedOnceForItselfAndTheFilesInIt) {
  // docs and both files in it are selected, in any order, yet only the folder is offered, with
  // b.txt inside it.
  Select({1, 0, 2});
  DragFolders folders;
  const std::vector<std::string> offered = ExtractSelectedForDrag(window, folders);
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0], (fs::path(folders.folders().at(0)) / "docs").string());
  EXPECT_EQ(ReadFile(offered[0] + "/b.txt"), "beta\n");
}

TEST_F(DragOutFixture, EachDragHasItsOwnFolderAndAllGoWithTheirOwner) {
  std::vector<std::string> made;
  {
    DragFolders folders;
    Select({3});
    const std::vector<std::string> first = ExtractSelectedForDrag(window, folders);
    // The same selection dragged twice gets a second folder instead of reusing the first.
    const std::vector<std::string> second = ExtractSelectedForDrag(window, folders);
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_NE(first[0], second[0]);
    // The first folder survives the second drag. Folders go only when their DragFolders is
    // destroyed.
    EXPECT_TRUE(fs::exists(first[0]));  // a file manager may still be copying the first
    made = folders.folders();
  }
  ASSERT_EQ(made.size(), 2u);
  for (const std::string& folder : made) EXPECT_FALSE(fs::exists(folder)) << folder;
  // Only the drag folders are removed, and the temporary folder t stays.
  EXPECT_TRUE(fs::exists(temp.path() / "t"));
}

TEST_F(DragOutFixture, NothingSelectedMakesNoFolderAndRunsNothing) {
  Select({4});  // the totals row names no entry
  DragFolders folders;
  EXPECT_TRUE(ExtractSelectedForDrag(window, folders).empty());
  EXPECT_TRUE(folders.folders().empty());
  // No entry named means no folder is made and the fake window records nothing.
  EXPECT_TRUE(fake.log.empty());
}

TEST_F(DragOutFixture, AFailedExtractionShowsErrAndOffersWhatCameOut) {
  // Inserting missing.txt at the front shifts c.txt to index 4.
  fake.list.rows.insert(fake.list.rows.begin(), EntryRow("missing.txt"));
  Select({0, 4});  // missing.txt and c.txt
  DragFolders folders;
  const std::vector<std::string> offered = ExtractSelectedForDrag(window, folders);
  ASSERT_EQ(fake.messages.shown.size(), 1u);
  EXPECT_EQ(fake.messages.shown[0].first, "err");
  EXPECT_NE(fake.messages.shown[0].second.find("missing.txt"), std::string::npos);
  ASSERT_EQ(offered.size(), 1u);
  // The failure does not drop the entry that did extract, so c.txt is still offered.
  EXPECT_EQ(fs::path(offered[0]).filename(), "c.txt");
}

TEST_F(DragOutFixture, AnArchiveThatIsGoneShowsErr) {
  fs::remove(archive);
  Select({3});
  DragFolders folders;
  EXPECT_TRUE(ExtractSelectedForDrag(window, folders).empty());
  ASSERT_EQ(fake.messages.shown.size(), 1u);
  EXPECT_EQ(fake.messages.shown[0].first, "err");
  EXPECT_FALSE(fake.messages.shown[0].second.empty());
}

TEST_F(DragOutFixture, ATemporaryFolderThatCannotBeMadeShowsErrWithTheReason) {
  WriteFile(temp.path() / "file", "x");
  // "file" is a regular file, so temp/file/t cannot be made, and the message names that folder.
  fake.vars.ReadmePath = temp / "file/t/readme.txt";
  Select({3});
  DragFolders folders;
  EXPECT_TRUE(ExtractSelectedForDrag(window, folders).empty());
  ASSERT_EQ(fake.messages.shown.size(), 1u);
  EXPECT_EQ(fake.messages.shown[0].first, "err");
  EXPECT_NE(fake.messages.shown[0].second.find(temp / "file/t"), std::string::npos);
  EXPECT_TRUE(folders.folders().empty());
}

TEST(DragOutPathsTest, WhatStandsOutsideTheDragFolderIsNeverOffered) {
  // The fake engine "succeeds" without writing; files that already stand
  // where a climbing or absolute listed path points must not be offered.
  TempFolder temp;
  FakeWindow fake;
  WriteFile(temp.path() / "victim", "not ours");
  fake.vars.ArchivePath = "/arc/TOOLS.LZH";
  fake.vars.ReadmePath = temp / "readme.txt";
  for (const std::string& path :
       {std::string("../victim"), (temp / "victim"), std::string("a/../../victim")}) {
    fake.list.rows.push_back(EntryRow(path));
  }
  fake.list.selected = {0, 1, 2};
  DragFolders folders;
  EXPECT_TRUE(ExtractSelectedForDrag(fake.window, folders).empty());
  // The engine is still asked once, so nothing being offered comes from checking the paths, not
  // from the extraction.
  EXPECT_EQ(fake.archiver.commandLines.size(), 1u);
}

}  // namespace
}  // namespace kobiki
