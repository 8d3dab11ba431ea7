// Archives written by "a" and "d", checked with the LHA readers found on
// the system, used as black boxes: Debian's lhasa, 7-Zip, bsdtar
// (libarchive) and jLHA.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "lha/result.h"
#include "lha/write/tests/read_back.h"
#include "testing/files.h"
#include "testing/run_engine.h"
#include "testing/run_program.h"
#include "testing/sample_data.h"
#include "testing/temp_folder.h"
#include "testing/text_encoding.h"

namespace lha {
namespace {

namespace fs = std::filesystem;
using kobiki::testing::Convert;
using kobiki::testing::MixedData;
using kobiki::testing::Program;
using kobiki::testing::ProgramRun;
using kobiki::testing::ReadFile;
using kobiki::testing::RunEngine;
using kobiki::testing::RunProgram;
using kobiki::testing::SampleText;
using kobiki::testing::TempFolder;
using kobiki::testing::WriteFile;
using testing::ReadEntries;
using Files = std::map<std::string, std::string>;  // relative path -> contents
using Words = std::vector<std::string>;

// The peers write Shift-JIS names as raw bytes, or as those bytes read as
// Latin-1; give the name back in UTF-8 if one of these readings works.
std::string PeerName(const std::string& raw, const Files& expected) {
  if (expected.count(raw)) return raw;
  if (auto sjis = Convert("UTF-8", "CP932", raw); sjis && expected.count(*sjis)) return *sjis;
  if (auto latin = Convert("LATIN1", "UTF-8", raw)) {
    if (auto sjis = Convert("UTF-8", "CP932", *latin); sjis && expected.count(*sjis)) return *sjis;
  }
  return raw;
}

Files FilesUnder(const fs::path& root, const Files& expected) {
  Files found;
  if (!fs::exists(root)) return found;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    if (!e.is_regular_file()) continue;
    found[PeerName(fs::relative(e.path(), root).string(), expected)] = ReadFile(e.path());
  }
  return found;
}

struct Peer {
  const char* name;
  Words (*test)(const std::string& archive);  // empty: the tool has no usable test exit status
  Program (*extract)(const std::string& archive, const std::string& out);
};

const Peer kPeers[] = {
    {"lhasa",
     [](const std::string& a) {
       return Words{"lha", "tq", a};
     },
     [](const std::string& a, const std::string& o) {
       return Program({"lha", "xqf", a}, o);
     }},
    {"7zz",
     [](const std::string& a) {
       return Words{"7zz", "t", a};
     },
     [](const std::string& a, const std::string& o) {
       return Program({"7zz", "x", "-y", "-o" + o, a});
     }},
    {"bsdtar",
     [](const std::string& a) {
       return Words{"bsdtar", "-tf", a};
     },
     [](const std::string& a, const std::string& o) {
       return Program({"bsdtar", "-xf", a, "-C", o});
     }},
    // jLHA's exit status is 0 even on errors; the extracted files decide.
    {"jlha", [](const std::string&) { return Words{}; },
     [](const std::string& a, const std::string& o) {
       return Program({"jlha", "x", a}, o);
     }},
};

// Every reader must give back exactly `expected` from `archive`.
void ExpectEveryReaderAgrees(const std::string& archive, const Files& expected,
                             const fs::path& work) {
  for (const Peer& peer : kPeers) {
    SCOPED_TRACE(peer.name);
    const Words test = peer.test(archive);
    if (!test.empty()) {
      const ProgramRun run = RunProgram(Program(test));
      EXPECT_EQ(run.exitStatus, 0) << run;
    }
    const fs::path out = work / (std::string("out-") + peer.name);
    fs::remove_all(out);
    fs::create_directories(out);
    RunProgram(peer.extract(archive, out.string()));
    const Files got = FilesUnder(out, expected);
    EXPECT_EQ(got.size(), expected.size());
    for (const auto& [path, bytes] : expected) {
      const auto it = got.find(path);
      ASSERT_NE(it, got.end()) << path;
      EXPECT_TRUE(it->second == bytes) << path;
    }
  }
  // Our own reader: same contents and the very same names.
  const fs::path out = work / "out-kobiki";
  fs::remove_all(out);
  const auto r = RunEngine({"x", archive, out.string() + "/", "*.*"});
  EXPECT_EQ(r.result, kUnlhaOk) << r.output;
  EXPECT_TRUE(FilesUnder(out, {}) == expected);
}

class InteropTest : public ::testing::TestWithParam<const char*> {};

TEST_P(InteropTest, EveryReaderExtractsWhatAddWrote) {
  TempFolder dir;
  const fs::path set = dir.path() / "set";
  Files expected;
  auto make = [&](const std::string& rel, const std::string& bytes) {
    fs::create_directories((set / rel).parent_path());
    WriteFile(set / rel, bytes);
    expected["set/" + rel] = bytes;
  };
  make("text.txt", SampleText(120000, 1));
  make("binary.bin", MixedData(300000));
  make("empty", "");
  make("one", "x");
  make("with blanks in name.txt", SampleText(3000, 2));
  make("日本語の名前.txt", SampleText(2000, 3));
  make("sub/deeper/file.txt", SampleText(5000, 4));
  make("big.bin", MixedData(10 * 1000 * 1000));
  fs::create_directories(set / "sub/empty folder");

  const std::string archive = (dir.path() / "arc.lzh").string();
  const auto r = RunEngine({"a", GetParam(), archive, set.string()});
  ASSERT_EQ(r.result, kUnlhaOk) << r.output;
  ExpectEveryReaderAgrees(archive, expected, dir.path());

  // After deleting one entry the others still read everywhere.
  ASSERT_EQ(RunEngine({"d", archive, "set/text.txt"}).result, kUnlhaOk);
  expected.erase("set/text.txt");
  ExpectEveryReaderAgrees(archive, expected, dir.path());
}

INSTANTIATE_TEST_SUITE_P(Methods, InteropTest, ::testing::Values("-lh5", "-lh6", "-lh7"),
                         [](const auto& info) { return std::string(info.param).substr(1); });

// Archives made by jLHA at each header level stay readable by lhasa after
// our "a" and "d", which copy the old entries byte for byte.
TEST(JlhaArchiveTest, StaysReadableAfterAddAndDelete) {
  for (const char* level : {"0", "1", "2"}) {
    SCOPED_TRACE(std::string("level ") + level);
    TempFolder dir;
    const std::string f1 = SampleText(20000, 5), f2 = "second\n", f3 = MixedData(50000);
    WriteFile(dir.path() / "f1.txt", f1);
    WriteFile(dir.path() / "f2.txt", f2);
    WriteFile(dir.path() / "f3.bin", f3);
    const std::string archive = (dir.path() / "j.lzh").string();
    const ProgramRun jlha = RunProgram(
        Program({"jlha", std::string("a") + level, "j.lzh", "f1.txt", "f2.txt"}, dir.path()));
    ASSERT_EQ(jlha.exitStatus, 0) << jlha;
    ASSERT_EQ(ReadEntries(archive).size(), 2u);
    ASSERT_EQ(ReadEntries(archive)[0].level, std::atoi(level));

    ASSERT_EQ(RunEngine({"a", archive, (dir.path() / "f3.bin").string()}).result, kUnlhaOk);
    ASSERT_EQ(RunEngine({"d", archive, "f1.txt"}).result, kUnlhaOk);
    const ProgramRun lhasa = RunProgram(Program({"lha", "tq", archive}));
    EXPECT_EQ(lhasa.exitStatus, 0) << lhasa;
    const fs::path out = dir.path() / "out";
    fs::create_directories(out);
    RunProgram(kPeers[0].extract(archive, out.string()));
    EXPECT_TRUE(FilesUnder(out, {}) == (Files{{"f2.txt", f2}, {"f3.bin", f3}}));
  }
}

}  // namespace
}  // namespace lha
