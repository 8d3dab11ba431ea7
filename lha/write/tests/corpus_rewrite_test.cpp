// "a" and "d" on every archive of the shared corpus: old entries, a
// self-extractor stub and trailing bytes are copied byte for byte, and an
// archive the reader cannot walk whole is never rewritten.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lha/read/archive_reader.h"
#include "lha/result.h"
#include "testing/files.h"
#include "testing/run_engine.h"
#include "testing/temp_folder.h"

namespace lha {
namespace {

namespace fs = std::filesystem;
using kobiki::testing::ReadFile;
using kobiki::testing::RunEngine;
using kobiki::testing::TempFolder;
using kobiki::testing::WriteFile;

struct Layout {
  bool whole = false;     // every header read
  std::uint64_t end = 0;  // where the end marker (or end of file) is
  bool hasEndMarker = false;
};

Layout LayoutOf(const std::string& archive, const std::string& bytes) {
  ArchiveError error;
  auto reader = ArchiveReader::Open(archive, error);
  Layout layout;
  if (!reader) return layout;
  Entry entry;
  for (;;) {
    const auto step = reader->Next(entry, error);
    if (step == ArchiveReader::Step::kError) return layout;
    if (step == ArchiveReader::Step::kEnd) break;
  }
  layout.whole = true;
  layout.end = reader->endOffset();
  layout.hasEndMarker = layout.end < bytes.size() && bytes[layout.end] == '\0';
  return layout;
}

TEST(CorpusRewriteTest, AddAndDeleteKeepEveryOldByte) {
  int rewritten = 0;
  int refused = 0;
  for (const auto& file : fs::recursive_directory_iterator(KOBIKI_CORPUS_DIR)) {
    if (!file.is_regular_file() || file.path().extension() == ".md" ||
        file.path().parent_path().filename() == "compressed") {
      continue;
    }
    SCOPED_TRACE(file.path().string());
    TempFolder dir;
    const std::string archive = dir / "copy.lzh";
    const std::string old = ReadFile(file.path());
    WriteFile(archive, old);
    WriteFile(dir.path() / "kobiki-added.txt", "added by the test\n");
    const Layout layout = LayoutOf(archive, old);

    const auto added = RunEngine({"a", archive, dir / "kobiki-added.txt"});
    if (!layout.whole) {
      EXPECT_NE(added.result, kUnlhaOk);
      EXPECT_EQ(ReadFile(archive), old);
      ++refused;
      continue;
    }
    ASSERT_EQ(added.result, kUnlhaOk) << added.output;
    ++rewritten;
    const std::string now = ReadFile(archive);
    // Old bytes up to the end, the new entry, the end marker, the rest.
    const std::size_t tail = old.size() - layout.end - (layout.hasEndMarker ? 1 : 0);
    EXPECT_EQ(now.substr(0, layout.end), old.substr(0, layout.end));
    EXPECT_EQ(now.substr(now.size() - tail), old.substr(old.size() - tail));

    ASSERT_EQ(RunEngine({"d", archive, "kobiki-added.txt"}).result, kUnlhaOk);
    const std::string back =
        layout.hasEndMarker ? old : old.substr(0, layout.end) + '\0' + old.substr(layout.end);
    EXPECT_TRUE(ReadFile(archive) == back);
  }
  EXPECT_GT(rewritten, 50);
  EXPECT_GT(refused, 0);  // the corpus holds a truncated archive
}

}  // namespace
}  // namespace lha
