// Archives written by "a" and "d", checked with the LHA readers found on
// the system, used as black boxes: Debian's lhasa, 7-Zip, bsdtar
// (libarchive) and jLHA.
#include <iconv.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "lha/write/tests/engine_helpers.h"
#include "lha/write/tests/temp_folder.h"

namespace lha {
namespace {

namespace fs = std::filesystem;
using testing::Quote;
using testing::ReadEntries;
using testing::ReadFile;
using testing::RunEngine;
using testing::TempFolder;
using testing::WriteFile;
using Files = std::map<std::string, std::string>;  // relative path -> contents

std::string Sh(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

int System(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

std::string Text(std::size_t size, unsigned seed) {
  static const char* words[] = {"archive ", "header ", "window ", "Huffman ", "block\n", "lazy ", "tree ", "日本 "};
  std::mt19937 rng(seed);
  std::string out;
  while (out.size() < size) out += words[rng() % 8];
  out.resize(size);
  return out;
}

// Text, noise and runs in turn, like a folder of mixed binaries.
std::string Mixed(std::size_t size) {
  std::mt19937 rng(9);
  std::string out;
  for (unsigned part = 0; out.size() < size; ++part) {
    if (part % 3 == 0) out += Text(50000, part);
    if (part % 3 == 1) {
      for (int i = 0; i < 30000; ++i) out += static_cast<char>(rng());
    }
    if (part % 3 == 2) out += std::string(4000, static_cast<char>(part));
  }
  out.resize(size);
  return out;
}

std::optional<std::string> Convert(const char* to, const char* from, const std::string& text) {
  iconv_t cd = iconv_open(to, from);
  std::string out(text.size() * 4 + 4, '\0');
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size(), outLeft = out.size();
  char* o = out.data();
  const bool ok = iconv(cd, &in, &inLeft, &o, &outLeft) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  if (!ok) return std::nullopt;
  out.resize(out.size() - outLeft);
  return out;
}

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
  std::string (*test)(const std::string& archive);  // empty: the tool has no usable test exit status
  std::string (*extract)(const std::string& archive, const std::string& out);
};

const Peer kPeers[] = {
    {"lhasa", [](const std::string& a) { return "lha tq " + Sh(a); },
     [](const std::string& a, const std::string& o) { return "cd " + Sh(o) + " && lha xqf " + Sh(a); }},
    {"7zz", [](const std::string& a) { return "7zz t " + Sh(a); },
     [](const std::string& a, const std::string& o) { return "7zz x -y -o" + Sh(o) + " " + Sh(a); }},
    {"bsdtar", [](const std::string& a) { return "bsdtar -tf " + Sh(a); },
     [](const std::string& a, const std::string& o) { return "bsdtar -xf " + Sh(a) + " -C " + Sh(o); }},
    // jLHA's exit status is 0 even on errors; the extracted files decide.
    {"jlha", [](const std::string&) { return std::string(); },
     [](const std::string& a, const std::string& o) { return "cd " + Sh(o) + " && jlha x " + Sh(a); }},
};

// Every reader must give back exactly `expected` from `archive`.
void ExpectEveryReaderAgrees(const std::string& archive, const Files& expected, const fs::path& work) {
  for (const Peer& peer : kPeers) {
    SCOPED_TRACE(peer.name);
    const std::string test = peer.test(archive);
    if (!test.empty()) {
      EXPECT_EQ(System(test), 0);
    }
    const fs::path out = work / (std::string("out-") + peer.name);
    fs::remove_all(out);
    fs::create_directories(out);
    System(peer.extract(archive, out.string()));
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
  const auto r = RunEngine("x " + Quote(archive) + " " + Quote(out.string() + "/") + " *.*");
  EXPECT_EQ(r.code, kUnlhaOk) << r.output;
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
  make("text.txt", Text(120000, 1));
  make("binary.bin", Mixed(300000));
  make("empty", "");
  make("one", "x");
  make("with blanks in name.txt", Text(3000, 2));
  make("日本語の名前.txt", Text(2000, 3));
  make("sub/deeper/file.txt", Text(5000, 4));
  make("big.bin", Mixed(10 * 1000 * 1000));
  fs::create_directories(set / "sub/empty folder");

  const std::string archive = (dir.path() / "arc.lzh").string();
  const auto r = RunEngine("a " + std::string(GetParam()) + " " + Quote(archive) + " " + Quote(set.string()));
  ASSERT_EQ(r.code, kUnlhaOk) << r.output;
  ExpectEveryReaderAgrees(archive, expected, dir.path());

  // After deleting one entry the others still read everywhere.
  ASSERT_EQ(RunEngine("d " + Quote(archive) + " set/text.txt").code, kUnlhaOk);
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
    const std::string f1 = Text(20000, 5), f2 = "second\n", f3 = Mixed(50000);
    WriteFile(dir.path() / "f1.txt", f1);
    WriteFile(dir.path() / "f2.txt", f2);
    WriteFile(dir.path() / "f3.bin", f3);
    const std::string archive = (dir.path() / "j.lzh").string();
    ASSERT_EQ(System("cd " + Sh(dir.path().string()) + " && jlha a" + level + " j.lzh f1.txt f2.txt"), 0);
    ASSERT_EQ(ReadEntries(archive).size(), 2u);
    ASSERT_EQ(ReadEntries(archive)[0].level, std::atoi(level));

    ASSERT_EQ(RunEngine("a " + Quote(archive) + " " + Quote((dir.path() / "f3.bin").string())).code, kUnlhaOk);
    ASSERT_EQ(RunEngine("d " + Quote(archive) + " f1.txt").code, kUnlhaOk);
    EXPECT_EQ(System("lha tq " + Sh(archive)), 0);
    const fs::path out = dir.path() / "out";
    fs::create_directories(out);
    System(kPeers[0].extract(archive, out.string()));
    EXPECT_TRUE(FilesUnder(out, {}) == (Files{{"f2.txt", f2}, {"f3.bin", f3}}));
  }
}

}  // namespace
}  // namespace lha
