// Small entries decoded on a second thread must come back exactly as the
// extracting thread would have decoded them, in its order, whatever the
// timing, and an extraction of many files must end as without it.
#include "lha/extract/decode_ahead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "lha/read/archive_entries.h"
#include "lha/read/entry_data.h"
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

constexpr int kFiles = 40;
constexpr int kDamaged = 17;

std::string FileName(int i) { return std::string("f").append(std::to_string(i)).append(".txt"); }
std::string Contents(int i) { return SampleText(1000 + 97 * i, i); }

// An archive of kFiles small -lh5- files, the packed data of one of them
// flipped in the middle.
struct Fixture {
  TempFolder folder;
  std::string archive = folder / "many.lzh";

  Fixture() {
    std::vector<std::string> words = {"a", "-lh5", archive, folder / "in/"};
    for (int i = 0; i < kFiles; ++i) {
      WriteFile(folder / ("in/" + FileName(i)), Contents(i));
      words.push_back(FileName(i));
    }
    EXPECT_EQ(RunEngine(words).result, kUnlhaOk);
    const ArchiveEntries read = ReadArchiveEntries(archive);
    const Entry& damaged = read.entries.at(kDamaged);
    std::fstream file(archive, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(damaged.dataOffset + damaged.packedSize / 2));
    file.put('\x55');
  }
};

ArchiveError DecodeHere(const ArchiveReader& reader, const Entry& entry, std::string& bytes) {
  struct StringSink : EntrySink {
    std::string& out;
    explicit StringSink(std::string& o) : out(o) {}
    bool Write(const std::uint8_t* d, std::size_t n, std::string&) override {
      out.append(reinterpret_cast<const char*>(d), n);
      return true;
    }
    bool Restart(std::string&) override {
      out.clear();
      return true;
    }
  } sink(bytes);
  return ReadEntryData(reader, entry, sink);
}

TEST(DecodeAheadTest, TakenEntriesMatchWhatTheCallerWouldDecode) {
  Fixture fixture;
  const ArchiveEntries read = ReadArchiveEntries(fixture.archive);
  ASSERT_EQ(read.entries.size(), static_cast<std::size_t>(kFiles));
  // Every pattern of asking: all in order, every other one, and a skip
  // over a stretch the worker may already have decoded.
  const std::vector<std::vector<int>> kAsked = {
      {}, {0, 2, 4, 6, 8, 10, 16, 17, 18, 39}, {0, 1, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39}};
  for (const std::vector<int>& pattern : kAsked) {
    std::vector<int> asked = pattern;
    if (asked.empty()) {
      for (int i = 0; i < kFiles; ++i) asked.push_back(i);
    }
    DecodeAhead ahead(*read.reader, read.entries, std::vector<bool>(kFiles, true));
    // Give the worker time to get ahead, so that both ways are taken.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    int decodedAhead = 0;
    for (int i : asked) {
      const Entry& entry = read.entries[static_cast<std::size_t>(i)];
      std::string expected;
      const ArchiveError expectedError = DecodeHere(*read.reader, entry, expected);
      std::optional<DecodeAhead::Decoded> decoded = ahead.Take(static_cast<std::size_t>(i));
      if (!decoded) continue;
      ++decodedAhead;
      EXPECT_EQ(decoded->error.code, expectedError.code) << i;
      EXPECT_EQ(decoded->error.message, expectedError.message) << i;
      if (i == kDamaged) {
        EXPECT_EQ(decoded->error.code, kUnlhaCorrupt);
      } else {
        EXPECT_EQ(std::string(decoded->bytes.begin(), decoded->bytes.end()), Contents(i)) << i;
      }
    }
    EXPECT_GT(decodedAhead, 0) << "the worker never got ahead";
  }
}

TEST(DecodeAheadTest, FewEntriesStartNoWorker) {
  Fixture fixture;
  const ArchiveEntries read = ReadArchiveEntries(fixture.archive);
  std::vector<bool> asFile(kFiles, false);
  for (int i = 0; i < 3; ++i) asFile[static_cast<std::size_t>(i)] = true;
  DecodeAhead ahead(*read.reader, read.entries, asFile);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(ahead.Take(static_cast<std::size_t>(i))) << i;
}

// Through the command: the damaged file is reported once and left out,
// every other one is whole, and the run's result says what went wrong.
TEST(DecodeAheadTest, ExtractingManyFilesEndsAsOneAtATime) {
  Fixture fixture;
  const lha::RunResult run = RunEngine({"x", fixture.archive, fixture.folder / "out/", "*.*"});
  EXPECT_EQ(run.result, kUnlhaCorrupt);
  EXPECT_EQ(run.output.find(FileName(kDamaged)), run.output.rfind(FileName(kDamaged)));
  EXPECT_NE(run.output.find(FileName(kDamaged)), std::string::npos) << run.output;
  for (int i = 0; i < kFiles; ++i) {
    const std::string path = fixture.folder / ("out/" + FileName(i));
    if (i == kDamaged) {
      EXPECT_FALSE(kobiki::testing::Exists(path));
    } else {
      EXPECT_EQ(ReadFile(path), Contents(i)) << i;
    }
  }
}

// A cancel while entries wait decoded ahead: the files finished before it
// stay whole, nothing after it is written, no temporary file is left.
TEST(DecodeAheadTest, CancelLeavesOnlyWholeFiles) {
  Fixture fixture;
  int calls = 0;
  lha::RunOptions options;
  options.progress = [&calls](const lha::Progress&) { return ++calls < 12; };
  const lha::RunResult run =
      RunEngine({"x", fixture.archive, fixture.folder / "out/", "*.*"}, options);
  EXPECT_EQ(run.result, kUnlhaCancelled);
  int whole = 0;
  for (const auto& item : std::filesystem::directory_iterator(fixture.folder / "out")) {
    const std::string name = item.path().filename().string();
    ASSERT_EQ(name.rfind('f', 0), 0u) << "left behind: " << name;
    const int i = std::stoi(name.substr(1));
    EXPECT_EQ(ReadFile(item.path()), Contents(i)) << name;
    ++whole;
  }
  EXPECT_GT(whole, 0);
  EXPECT_LT(whole, kFiles - 1);
}

}  // namespace
}  // namespace lha
