// What a small archive can make the engine do: claimed sizes far beyond
// the data, entries that expand a millionfold, a disk that fills up, and
// names, depths and entry counts far past anything real.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "fuzz/sandbox.h"
#include "lha/result.h"
#include "testing/archive_builder.h"
#include "testing/files.h"
#include "testing/packed_streams.h"
#include "testing/run_engine.h"
#include "testing/run_program.h"
#include "testing/temp_folder.h"

namespace kobiki::hostile {
namespace {

using testing::BuildArchive;
using testing::Crc16OfRepeated;
using testing::FileSize;
using testing::FixtureEntry;
using testing::NamesIn;
using testing::ProgramRun;
using testing::RunEngine;
using testing::SingleMatchBlocks;
using testing::StoredFile;
using testing::TempFolder;

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
// Far above what the engine needs (a window of at most 512 KiB and a few
// buffers), far below what a claimed size could make it take.
constexpr std::uint64_t kMemoryCap = 256 * kMiB;

// True when the engine in kobiki-lha runs under AddressSanitizer, whose
// shadow memory rules out address-space limits.
constexpr bool kToolIsSanitized = KOBIKI_TOOL_SANITIZED != 0;

// Peak resident memory the tool may reach while extracting. ASan's shadow
// and quarantine add a fixed amount on top of the engine's own needs.
long PeakRssLimitKb() { return kToolIsSanitized ? 64 * 1024 : 32 * 1024; }

struct ChildLimits {
  std::optional<std::uint64_t> memoryBytes;    // address space, or the sanitizer's allocation cap
  std::optional<std::uint64_t> fileSizeBytes;  // RLIMIT_FSIZE, with SIGXFSZ ignored
};

class Limits : public ::testing::Test {
 protected:
  std::string Archive(const std::vector<FixtureEntry>& entries) const {
    const std::string archive = files_ / "limits.lzh";
    testing::WriteFile(archive, BuildArchive(entries));
    return archive;
  }
  // kobiki-lha running `command` on `archive` (extracting into the sandbox).
  ProgramRun Tool(const std::string& command, const std::string& archive,
                  const ChildLimits& limits) const {
    testing::Program tool = testing::ToolProgram(
        command == "x" ? Extract(archive) : std::vector<std::string>{command, archive});
    if (limits.fileSizeBytes) {
      tool.fileSizeLimit = limits.fileSizeBytes;
      tool.ignoredSignals = {SIGXFSZ};
    }
    if (limits.memoryBytes && kToolIsSanitized) {
      tool.environment = {{"ASAN_OPTIONS", "allocator_may_return_null=0:max_allocation_size_mb=" +
                                               std::to_string(*limits.memoryBytes >> 20) +
                                               ":quarantine_size_mb=16"}};
    } else if (limits.memoryBytes) {
      tool.addressSpaceLimit = limits.memoryBytes;
    }
    return testing::RunProgram(tool);
  }
  // The engine's words for extracting `archive` into the sandbox.
  std::vector<std::string> Extract(const std::string& archive) const {
    return {"x", "-c", archive, sandbox_.base() + "/", "*.*"};
  }
  void TearDown() override {
    for (const std::string& problem : sandbox_.ClearAndReport()) ADD_FAILURE() << problem;
  }

  TempFolder files_;
  fuzz::Sandbox sandbox_;
};

// A failure the engine reports itself, not one of the runtime.
void ExpectCleanFailure(const ProgramRun& run, int status) {
  EXPECT_EQ(run.signal, 0) << run;
  EXPECT_EQ(run.exitStatus, status) << run;
  EXPECT_EQ(run.Output().find("Internal error"), std::string::npos) << run;
  EXPECT_EQ(run.Output().find("Sanitizer"), std::string::npos) << run;
}

struct Claim {
  const char* name;
  const char* method;
  std::uint64_t originalSize;
  std::uint64_t packedSize;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const Claim& c, std::ostream* out) { *out << c.name; }

const Claim kClaims[] = {
    {"StoredClaims4GB", "-lh0-", 0xFFFFFFFF, 0xFFFFFFFF},
    {"StoredClaims64BitSizes", "-lh0-", std::uint64_t{1} << 62, std::uint64_t{1} << 62},
    {"Lh1Claims4GB", "-lh1-", 0xFFFFFFFF, 1000},
    {"Lh5Claims4GB", "-lh5-", 0xFFFFFFFF, 0xFFFFFFFF},
    {"LhxClaims4GB", "-lhx-", 0xFFFFFFFF, 1000},
    {"LzsClaims4GB", "-lzs-", 0xFFFFFFFF, 1000},
    {"Lz5Claims4GB", "-lz5-", 0xFFFFFFFF, 1000},
    {"Pm2Claims4GB", "-pm2-", 0xFFFFFFFF, 1000},
};

class ClaimedSizeTest : public Limits, public ::testing::WithParamInterface<Claim> {};

// A kilobyte of data behind a header that claims gigabytes: listed as it
// claims, and extraction ends in an error once the data runs out, with
// memory at its usual small size and no partial file.
TEST_P(ClaimedSizeTest, AllocatesLittleAndStopsWhenTheDataEnds) {
  FixtureEntry entry;
  entry.level = 2;
  entry.method = GetParam().method;
  entry.name = "huge.bin";
  entry.data = std::string(1000, '\0');
  for (std::size_t i = 0; i < entry.data.size(); ++i) entry.data[i] = static_cast<char>(i * 7 + 1);
  entry.originalSize = GetParam().originalSize;
  entry.packedSize = GetParam().packedSize;
  const std::string archive = files_ / "claim.lzh";
  testing::WriteFile(archive, testing::BuildEntry(entry));
  ASSERT_LT(FileSize(archive).value_or(UINT64_MAX), 1100u);

  const ChildLimits limits{kMemoryCap, std::nullopt};
  const ProgramRun list = Tool("l", archive, limits);
  EXPECT_EQ(list.signal, 0) << list;
  EXPECT_NE(list.Output().find("huge.bin"), std::string::npos) << list;

  const ProgramRun test = Tool("t", archive, limits);
  ExpectCleanFailure(test, kUnlhaCorrupt);

  const ProgramRun extract = Tool("x", archive, limits);
  ExpectCleanFailure(extract, kUnlhaCorrupt);
  EXPECT_LT(extract.peakRssKb, PeakRssLimitKb());
  EXPECT_FALSE(FileSize(sandbox_.base() + "/huge.bin")) << "a partial file was left";
}

INSTANTIATE_TEST_SUITE_P(Hostile, ClaimedSizeTest, ::testing::ValuesIn(kClaims),
                         [](const auto& info) { return std::string(info.param.name); });

struct Expansion {
  const char* name;
  const char* method;
  int positionBits;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const Expansion& c, std::ostream* out) { *out << c.name; }

const Expansion kExpansions[] = {{"Lh5", "-lh5-", 4}, {"Lhx", "-lhx-", 5}};

class ExpansionTest : public Limits, public ::testing::WithParamInterface<Expansion> {};

// 100 MiB from a few dozen packed bytes: memory while extracting is set by
// the window and buffers, not by the entry's size.
TEST_P(ExpansionTest, HundredMegabytesExtractInBoundedMemory) {
  constexpr std::uint64_t kSize = 100 * kMiB;
  FixtureEntry entry;
  entry.level = 2;
  entry.method = GetParam().method;
  entry.name = "blanks.txt";
  entry.data = SingleMatchBlocks(7, 0xFFFF, GetParam().positionBits);
  entry.originalSize = kSize;
  entry.crc = Crc16OfRepeated(' ', kSize);
  const std::string archive = Archive({entry});

  const ProgramRun run = Tool("x", archive, ChildLimits{kMemoryCap, std::nullopt});
  EXPECT_EQ(run.exitStatus, 0) << run;
  EXPECT_EQ(FileSize(sandbox_.base() + "/blanks.txt"), kSize);
  EXPECT_LT(run.peakRssKb, PeakRssLimitKb());
  std::printf("peak memory extracting 100 MiB with %s: %ld KiB\n", GetParam().method,
              run.peakRssKb);
}

INSTANTIATE_TEST_SUITE_P(Hostile, ExpansionTest, ::testing::ValuesIn(kExpansions),
                         [](const auto& info) { return std::string(info.param.name); });

// A disk that fills up mid-entry: an error, no partial or temporary file,
// and a file that was there before is left as it was.
TEST_F(Limits, FullDiskLeavesNoPartialFile) {
  constexpr std::uint64_t kSize = 16 * kMiB;
  FixtureEntry big;
  big.level = 2;
  big.method = "-lh5-";
  big.name = "big.txt";
  big.data = SingleMatchBlocks(1, 0xFFFF, 4);
  big.originalSize = kSize;
  big.crc = Crc16OfRepeated(' ', kSize);
  const std::string archive = Archive({StoredFile(2, "small.txt", "fits"), big});
  ASSERT_EQ(::mkdir(sandbox_.base().c_str(), 0700), 0);
  FILE* existing = std::fopen((sandbox_.base() + "/big.txt").c_str(), "w");
  ASSERT_NE(existing, nullptr);
  std::fputs("older contents", existing);
  std::fclose(existing);

  const ProgramRun run = Tool("x", archive, ChildLimits{std::nullopt, kMiB});
  ExpectCleanFailure(run, kUnlhaWriteFailed);
  EXPECT_NE(run.Output().find("big.txt"), std::string::npos) << run;
  EXPECT_EQ(FileSize(sandbox_.base() + "/small.txt"), 4u);
  EXPECT_EQ(FileSize(sandbox_.base() + "/big.txt"), 14u) << "the file in place was touched";
  EXPECT_EQ(NamesIn(sandbox_.base()).size(), 2u) << "a temporary file was left";
}

// A 64,000-byte name: listed whole; no file system takes it as one name,
// so extraction says so and writes nothing.
TEST_F(Limits, NameOf64KilobytesIsListedAndRefusedOnExtraction) {
  const std::string name(64000, 'n');
  const std::string archive = Archive({StoredFile(2, name, "x")});
  const lha::RunResult list = RunEngine({"l", archive});
  EXPECT_EQ(list.result, kUnlhaOk) << list.output.substr(0, 200);
  EXPECT_NE(list.output.find(name), std::string::npos);

  const lha::RunResult extract = RunEngine(Extract(archive));
  EXPECT_EQ(extract.result, kUnlhaWriteFailed);
  EXPECT_NE(extract.output.find("too long"), std::string::npos) << extract.output.substr(0, 200);
  EXPECT_EQ(NamesIn(sandbox_.base()).size(), 0u);
}

// 10,000 folders deep, far past PATH_MAX: each folder is opened from its
// parent, so the file lands at the bottom.
TEST_F(Limits, PathTenThousandFoldersDeepIsExtracted) {
  constexpr int kDepth = 10000;
  std::string folders;
  for (int i = 0; i < kDepth; ++i) folders += "d\xFF";
  const std::string archive = Archive({StoredFile(2, folders + "deep.txt", "bottom")});
  const lha::RunResult list = RunEngine({"l", archive});
  EXPECT_EQ(list.result, kUnlhaOk);

  const lha::RunResult extract = RunEngine(Extract(archive));
  ASSERT_EQ(extract.result, kUnlhaOk) << extract.output.substr(0, 300);
  int fd = ::open(sandbox_.base().c_str(), O_RDONLY | O_DIRECTORY);
  for (int i = 0; i < kDepth && fd >= 0; ++i) {
    const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    ::close(fd);
    fd = next;
  }
  ASSERT_GE(fd, 0);
  struct stat info {};
  EXPECT_EQ(::fstatat(fd, "deep.txt", &info, AT_SYMLINK_NOFOLLOW), 0);
  EXPECT_EQ(info.st_size, 6);
  ::close(fd);
}

// 100,000 entries are listed, tested and extracted, each once.
TEST_F(Limits, HundredThousandEntries) {
  constexpr int kEntries = 100000;
  std::vector<FixtureEntry> entries;
  entries.reserve(kEntries);
  for (int i = 0; i < kEntries; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%06d.txt", i);
    entries.push_back(StoredFile(0, name, ""));
  }
  const std::string archive = Archive(entries);

  const lha::RunResult list = RunEngine({"l", archive});
  ASSERT_EQ(list.result, kUnlhaOk) << list.output.substr(list.output.size() - 300);
  EXPECT_NE(list.output.find("f099999.txt"), std::string::npos);
  EXPECT_EQ(RunEngine({"t", archive}).result, kUnlhaOk);

  const lha::RunResult extract = RunEngine(Extract(archive));
  EXPECT_EQ(extract.result, kUnlhaOk) << extract.output.substr(0, 300);
  EXPECT_EQ(NamesIn(sandbox_.base()).size(), static_cast<std::size_t>(kEntries));
}

}  // namespace
}  // namespace kobiki::hostile
