// Every corpus archive, extracted with `x -c`, against Debian's lhasa run
// as a black box on the same archive. Names are compared without case,
// since lhasa lower-cases MS-DOS names; contents must be identical.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "lha/result.h"
#include "testing/files.h"
#include "testing/paths.h"
#include "testing/run_engine.h"
#include "testing/run_program.h"
#include "testing/temp_folder.h"

namespace lha {
namespace {

namespace fs = std::filesystem;
using kobiki::testing::RegularFilesWithoutCase;
using Files = std::vector<std::string>;

// Root of the corpus tree, supplied at build time; every archive name below is relative to it.
const std::string kCorpus = KOBIKI_CORPUS_DIR;

// Where lhasa 0.3.1 cannot be the reference, the expected result is stated
// here; the engine checks every CRC, so success also vouches for contents.
struct Expectation {
  const char* archive;
  std::int32_t result;
  Files files;
  const char* why;
};

// Regular files expected after extraction, in the order the files come back from the folder; they
// are lower-cased before comparing. An empty list with kUnlhaUnsafePath means nothing is written.
const Expectation kExpectations[] = {
    {"lha_amiga_122/lh0_dirs_bug.lzh",
     kUnlhaOk,
     {"MainDir/00_File.txt", "MainDir/01_Dir/File01.txt", "MainDir/03_Dir/File01.txt",
      "MainDir/04_File.txt"},
     "lhasa stops at the folder stored as an empty -lh0- file"},
    {"lha_unix114i/h0_subdir.lzh",
     kUnlhaOk,
     {"hello.txt"},
     "lhasa extracts nothing after the nameless folders"},
    {"lha_unix114i/h1_symlink3.lzh", kUnlhaUnsafePath, {}, "the link's absolute target is refused"},
    {"lha_unix114i/h2_symlink3.lzh", kUnlhaUnsafePath, {}, "the link's absolute target is refused"},
    {"lhark04d/lh7.lzh", kUnlhaOk, {"GPL-2"}, "lhasa 0.3.1 does not read LHARK's -lh7-"},
    {"unlha32/lh2.lzh", kUnlhaOk, {"LICENSE.MIT"}, "lhasa 0.3.1 does not read -lh2-"},
    {"unlha32/lh3.lzh", kUnlhaOk, {"LICENSE.MIT"}, "lhasa 0.3.1 does not read -lh3-"},
};

// Hostile archives whose safe results ExtractTest.HostileCorpusArchivesStayInside
// states; lhasa's handling of them is no reference.
const char* const kHostile[] = {
    "regression/badterm.lzh",  "regression/dotdot.lzh",    "regression/symlink2.lzh",
    "regression/symlink3.lzh", "regression/truncated.lzh",
};

// Walks the corpus tree, skipping raw streams under "compressed/", README files and the hostile
// list. The error_code overload means an unreadable tree yields fewer archives instead of
// throwing. Sorting keeps the order of tests stable.
std::vector<std::string> CorpusArchives() {
  std::vector<std::string> archives;
  std::error_code ignored;
  for (const auto& item : fs::recursive_directory_iterator(kCorpus, ignored)) {
    const std::string relative = fs::relative(item.path(), kCorpus).string();
    const bool raw = relative.starts_with("compressed/");
    const bool readme = item.path().filename().string().starts_with("README");
    const bool hostile =
        std::find(std::begin(kHostile), std::end(kHostile), relative) != std::end(kHostile);
    if (item.is_regular_file() && !raw && !readme && !hostile) archives.push_back(relative);
  }
  std::sort(archives.begin(), archives.end());
  return archives;
}

std::string Lower(std::string text) {
  // The unsigned char cast keeps bytes above 0x7F out of the negative values tolower does not
  // accept.
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

kobiki::testing::ProgramRun ExtractWithLhasa(const std::string& archive, const std::string& base) {
  return kobiki::testing::RunProgram(kobiki::testing::Program({"lhasa", "xfqw=" + base, archive}));
}

class CorpusExtractTest : public ::testing::TestWithParam<std::string> {};

TEST_P(CorpusExtractTest, SameFilesAsLhasa) {
  const std::string& name = GetParam();
  const std::string archive = kCorpus + "/" + name;
  kobiki::testing::TempFolder root;
  const std::string ours = root / "engine";
  // The trailing '/' marks the engine's own subfolder as the base, and "*.*" selects every entry.
  const RunResult run = kobiki::testing::RunEngine({"x", "-c", archive, ours + "/", "*.*"});
  const std::int32_t result = run.result;
  const std::string& output = run.output;

  // Archives with a stated expectation are checked against it alone; lhasa is not run for them.
  const auto* expectation = std::find_if(std::begin(kExpectations), std::end(kExpectations),
                                         [&](const Expectation& e) { return name == e.archive; });
  if (expectation != std::end(kExpectations)) {
    EXPECT_EQ(result, expectation->result) << expectation->why << "\n" << output;
    Files expected = expectation->files;
    for (std::string& file : expected) file = Lower(file);
    Files got;
    // Entries are collected in the order RegularFilesWithoutCase yields them, so each expected
    // list must be written in that order.
    for (const auto& [file, contents] : RegularFilesWithoutCase(ours)) got.push_back(file);
    EXPECT_EQ(got, expected) << expectation->why;
    return;
  }
  // Every other archive must extract cleanly before lhasa is run into a sibling folder as the
  // reference.
  ASSERT_EQ(result, kUnlhaOk) << output;
  const std::string reference = root / "lhasa";
  const kobiki::testing::ProgramRun lhasa = ExtractWithLhasa(archive, reference);
  ASSERT_TRUE(lhasa.Succeeded()) << "lhasa failed on " << name << ": " << lhasa;
  const auto expected = RegularFilesWithoutCase(reference);
  const auto got = RegularFilesWithoutCase(ours);
  // Equal counts, with every reference file present and identical, mean the two sets of files
  // match exactly.
  ASSERT_EQ(got.size(), expected.size());
  for (const auto& [file, contents] : expected) {
    ASSERT_TRUE(got.count(file)) << file;
    EXPECT_TRUE(got.at(file) == contents) << file << " differs";
  }
}

// Each test is named after its archive path with every non-alphanumeric character turned into '_',
// since gtest parameter names allow only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Corpus, CorpusExtractTest, ::testing::ValuesIn(CorpusArchives()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name) {
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace lha
