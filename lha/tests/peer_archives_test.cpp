// Archives as other archivers write them: MacBinary from the classic
// Macintosh archiver, UTF-16 names from Windows archivers, OS/2 folders
// carrying extended attributes, and the permissions a stored mode gives
// through the user's umask. Every fixture is built here, byte by byte.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "lha/extract/macbinary.h"
#include "lha/extract/user_umask.h"
#include "lha/result.h"
#include "testing/archive_builder.h"
#include "testing/files.h"
#include "testing/packed_streams.h"
#include "testing/run_engine.h"
#include "testing/temp_folder.h"
#include "testing/text_encoding.h"

namespace lha {
namespace {

using kobiki::testing::Crc16OfRepeated;
using kobiki::testing::FilesBelow;
using kobiki::testing::FixtureEntry;
using kobiki::testing::FolderEntry;
using kobiki::testing::IsFolder;
using kobiki::testing::MacBinary;
using kobiki::testing::MacBinaryFile;
using kobiki::testing::ModeOf;
using kobiki::testing::ReadFile;
using kobiki::testing::RunEngine;
using kobiki::testing::SingleMatchBlocks;
using kobiki::testing::StoredFile;
using kobiki::testing::TempFolder;
using kobiki::testing::Utf16Le;
using kobiki::testing::WriteArchive;
using Files = std::vector<std::string>;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// --- MacBinary ---------------------------------------------------------

std::string Mac(std::string data, std::string resource = "", std::uint8_t version = 129,
                bool padResource = true) {
  // The cases label version 129 as II, 130 as III and 0 as I; padResource false leaves the
  // resource fork unpadded.
  MacBinaryFile file;
  file.data = std::move(data);
  file.resource = std::move(resource);
  file.version = version;
  file.padResource = padResource;
  return MacBinary(file);
}

FixtureEntry MacEntry(std::string stream, std::uint8_t osId = 'm') {
  // A stored level-1 entry named gpl-2.gz that holds the whole stream. It gets OS id 'm' unless
  // the caller passes another.
  FixtureEntry entry = StoredFile(1, "gpl-2.gz", std::move(stream));
  entry.osId = osId;
  return entry;
}

TEST(MacBinaryTest, OnlyTheDataForkOfAHeaderThatHoldsIsExtracted) {
  // Below, single header bytes are changed on otherwise valid streams, and each such case expects
  // the stream to be written whole.
  const std::string data = "\x1f\x8b gzip data, 37 bytes of it........";
  const std::string resource(300, 'R');
  std::string badCrc = Mac(data, resource);
  // One bit flipped inside the 128-byte header, the case labelled as a failing header CRC.
  badCrc[125] ^= 1;
  std::string shortName = Mac(data, "");
  // Byte 1 is set to 0, the case labelled as a name length of 0.
  shortName[1] = 0;
  std::string secondByteSet = Mac(data, "", 0);
  // A version-0 stream with byte 74 set to 1.
  secondByteSet[74] = 1;
  std::string noMBin = Mac(data, "", 130);
  // A version-130 stream with the four bytes at 102 replaced by xBIN.
  noMBin.replace(102, 4, "xBIN");
  const std::string whole = Mac(data, "");
  struct Case {
    const char* what;
    FixtureEntry entry;
    std::string extracted;  // data: the data fork; otherwise the whole stream
    bool resourceNamed;
  };
  // In the first five cases the header holds, only the data fork is written, and a non-empty
  // resource fork is named with its size. The last seven each break one condition and are written
  // unchanged. These include a stream one byte longer than its forks, another OS id, and a stream
  // under 128 bytes.
  const Case cases[] = {
      {"II with a resource fork", MacEntry(Mac(data, resource)), data, true},
      {"II, resource fork not padded", MacEntry(Mac(data, resource, 129, false)), data, true},
      {"III", MacEntry(Mac(data, "", 130)), data, false},
      {"I, no CRC", MacEntry(Mac(data, "", 0)), data, false},
      {"an empty data fork", MacEntry(Mac("", resource)), "", true},
      {"a header CRC that fails", MacEntry(badCrc), badCrc, false},
      {"a name length of 0", MacEntry(shortName), shortName, false},
      {"byte 74 set", MacEntry(secondByteSet), secondByteSet, false},
      {"III without mBIN", MacEntry(noMBin), noMBin, false},
      {"forks shorter than the entry", MacEntry(whole + "x"), whole + "x", false},
      {"another archiver's OS id", MacEntry(whole, 'U'), whole, false},
      {"shorter than a header", MacEntry(whole.substr(0, 100)), whole.substr(0, 100), false},
  };
  for (const Case& c : cases) {
    TempFolder root;
    const std::string archive = WriteArchive(root / "fixture.lzh", {c.entry});
    const std::string base = root / "out";
    // No name follows the base, and every case expects gpl-2.gz to come out.
    const RunResult run = RunEngine({"x", archive, base + "/"});
    ASSERT_EQ(run.result, kUnlhaOk) << c.what << ": " << run.output;
    EXPECT_EQ(FilesBelow(base), Files{"gpl-2.gz"}) << c.what;
    EXPECT_EQ(ReadFile(base + "/gpl-2.gz"), c.extracted) << c.what;
    // The LHA header's time, not MacBinary's, is the file's time.
    struct stat info {};
    ASSERT_EQ(::stat((base + "/gpl-2.gz").c_str(), &info), 0);
    EXPECT_EQ(info.st_mtime, kobiki::testing::LocalTime(2025, 1, 1, 0, 0, 0)) << c.what;
    // The note about the left-out resource fork gives its length, 300 here, and appears only for
    // cases marked resourceNamed.
    EXPECT_EQ(Contains(run.output, "resource fork of \"gpl-2.gz\" (300 bytes) was left out"),
              c.resourceNamed)
        << c.what << ": " << run.output;
    // t checks the CRC of the whole stored stream; the listing keeps its size.
    const RunResult test = RunEngine({"t", archive});
    EXPECT_EQ(test.result, kUnlhaOk) << c.what << ": " << test.output;
    // The listed size is that of the stored stream, not of the written data fork.
    EXPECT_TRUE(Contains(RunEngine({"l", archive}).output, std::to_string(c.entry.data.size())))
        << c.what;
  }
}

// The decision waits for all 128 header bytes, and a damaged stream still
// fails its CRC and leaves no file.
TEST(MacBinaryTest, TheWholeStreamIsStillCheckedWhileExtracting) {
  TempFolder root;
  FixtureEntry damaged = MacEntry(Mac("data fork", "resource"));
  // The CRC is taken from the intact stream before the flip below, so the flip alone makes the
  // check fail.
  damaged.crc = kobiki::testing::Crc16(damaged.data);
  damaged.data[200] ^= 0x40;  // inside the resource fork, which is not written
  const std::string archive = WriteArchive(root / "fixture.lzh", {damaged});
  const RunResult run = RunEngine({"x", archive, root.path().string() + "/out/"});
  EXPECT_EQ(run.result, kUnlhaCorrupt) << run.output;
  // Splitting the forks does not stop the CRC from covering bytes that are never written, and the
  // failed entry leaves no file.
  EXPECT_TRUE(FilesBelow(root / "out").empty());
  EXPECT_EQ(RunEngine({"t", archive}).result, kUnlhaCorrupt);
}

// A retry (a CRC that holds only with another decoder variant) starts the
// sink over: the header is looked at again and the data fork comes once.
TEST(MacBinaryTest, ARestartDecidesAgain) {
  // Keeps whatever reaches it; Restart empties it and counts the call, so the test sees both that
  // the restart was passed on and what arrived after it.
  class Recording : public EntrySink {
   public:
    bool Write(const std::uint8_t* data, std::size_t size, std::string&) override {
      bytes.append(reinterpret_cast<const char*>(data), size);
      return true;
    }
    bool Restart(std::string&) override {
      bytes.clear();
      ++restarts;
      return true;
    }
    std::string bytes;
    int restarts = 0;
  };
  const std::string stream = Mac("the data fork", "rsrc");
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(stream.data());
  Recording inner;
  // The sink sits between the caller and inner and is told the stream's total length.
  MacBinarySink sink(inner, stream.size());
  std::string problem;
  // Garbage first: the header does not hold, so those bytes pass whole.
  std::string garbage = stream;
  // A first byte of 1 is enough for the header not to hold, so the first 200 bytes reach inner
  // unchanged and forks() stays empty.
  garbage[0] = 1;
  ASSERT_TRUE(sink.Write(reinterpret_cast<const std::uint8_t*>(garbage.data()), 200, problem));
  EXPECT_EQ(inner.bytes, garbage.substr(0, 200));
  EXPECT_FALSE(sink.forks());
  // The restart is forwarded to inner, which drops the 200 garbage bytes.
  ASSERT_TRUE(sink.Restart(problem));
  // Then the real stream in uneven pieces, the header split across them.
  for (std::size_t at = 0; at < stream.size(); at += 50) {
    // Pieces of 50 bytes bring the 128-byte header in as 50, 50 and 28. inner ends with the data
    // fork alone, so none of the header bytes may reach it.
    ASSERT_TRUE(sink.Write(bytes + at, std::min<std::size_t>(50, stream.size() - at), problem));
  }
  // Exactly one restart, and resourceLength 4 is the length of rsrc.
  EXPECT_EQ(inner.restarts, 1);
  EXPECT_EQ(inner.bytes, "the data fork");
  ASSERT_TRUE(sink.forks());
  EXPECT_EQ(sink.forks()->resourceLength, 4u);
}

// --- UTF-16 names ------------------------------------------------------

FixtureEntry WithUtf16(FixtureEntry entry, std::optional<std::string> name,
                       std::optional<std::string> folders) {
  // Forces level 2. Extended header 0x44 carries the UTF-16 name and 0x45 the UTF-16 folders,
  // appended after the other extended headers.
  entry.level = 2;
  if (name) entry.extended.push_back({0x44, *name});
  if (folders) entry.extended.push_back({0x45, *folders});
  return entry;
}

TEST(Utf16NameTest, UsableNamesWinAndUnusableOnesFallBack) {
  const std::string japanese = "日本語.txt";
  // An unpaired surrogate and a U+0000 unit between a and b.txt; both must fall back to the plain
  // name.
  const std::string loneSurrogate = std::string("\x00\xD8", 2) + Utf16Le("x.txt");
  const std::string nul = Utf16Le("a") + std::string(2, '\0') + Utf16Le("b.txt");
  struct Case {
    const char* what;
    FixtureEntry entry;
    const char* listed;
  };
  // Where the UTF-16 name or folders decode, they replace the placeholders of the plain name, and
  // UTF-16 folders alone combine with the plain file name. 0xFFFF, backslash and slash all
  // separate folders, and a surrogate pair becomes one character. An unpaired surrogate, a U+0000
  // or an odd byte count brings back the plain name, and the .. folders are dropped so that only
  // evil.txt remains.
  const Case cases[] = {
      {"name beside a placeholder",
       WithUtf16(StoredFile(2, "___.txt", "x"), Utf16Le(japanese), std::nullopt), "日本語.txt"},
      {"folders separated by 0xFFFF",
       WithUtf16(StoredFile(2, "__\xFF____.txt", "x"), Utf16Le("ß.txt"),
                 Utf16Le("Ü") + "\xFF\xFF" + Utf16Le("ö") + "\xFF\xFF"),
       "Ü/ö/ß.txt"},
      {"folders separated by \\ and /",
       WithUtf16(StoredFile(2,
                            "a\xFF"
                            "b.txt",
                            "x"),
                 std::nullopt, Utf16Le("雪\\月/")),
       "雪/月/b.txt"},
      {"a pair of surrogates",
       WithUtf16(StoredFile(2, "___.txt", "x"), Utf16Le("𠮷野家.txt"), std::nullopt), "𠮷野家.txt"},
      {"an unpaired surrogate",
       WithUtf16(StoredFile(2, "plain.txt", "x"), loneSurrogate, std::nullopt), "plain.txt"},
      {"a U+0000", WithUtf16(StoredFile(2, "plain.txt", "x"), nul, std::nullopt), "plain.txt"},
      {"an odd length", WithUtf16(StoredFile(2, "plain.txt", "x"), "abc", std::nullopt),
       "plain.txt"},
      {"a climb made safe",
       WithUtf16(StoredFile(2, "x.txt", "x"), Utf16Le("evil.txt"), Utf16Le("..\\..\\")),
       "evil.txt"},
      {"level 1 too",
       [&] {
         FixtureEntry e = WithUtf16(StoredFile(1, "____", "x"), Utf16Le("Ω.txt"), std::nullopt);
         e.level = 1;
         return e;
       }(),
       "Ω.txt"},
  };
  for (const Case& c : cases) {
    TempFolder root;
    const std::string archive = WriteArchive(root / "fixture.lzh", {c.entry});
    const RunResult list = RunEngine({"l", archive});
    ASSERT_EQ(list.result, kUnlhaOk) << c.what << ": " << list.output;
    EXPECT_TRUE(Contains(list.output, c.listed)) << c.what << ": " << list.output;
    const std::string base = root / "out";
    // Selecting by the listed name shows that x matches against the UTF-16 form and that the file
    // lands under it.
    const RunResult run = RunEngine({"x", archive, base + "/", c.listed});
    EXPECT_EQ(run.result, kUnlhaOk) << c.what << ": " << run.output;
    EXPECT_EQ(FilesBelow(base), Files{c.listed}) << c.what;
    EXPECT_EQ(RunEngine({"t", archive, c.listed}).result, kUnlhaOk) << c.what;
  }
}

TEST(Utf16NameTest, DeleteMatchesTheUtf16NameAndKeepsTheOthersBytes) {
  TempFolder root;
  // Both entries share the plain name ____.txt, so only the UTF-16 name can tell d which one to
  // remove.
  const std::string archive =
      WriteArchive(root / "fixture.lzh",
                   {WithUtf16(StoredFile(2, "____.txt", "one"), Utf16Le("один.txt"), std::nullopt),
                    WithUtf16(StoredFile(2, "____.txt", "two"), Utf16Le("два.txt"), std::nullopt)});
  const RunResult removed = RunEngine({"d", archive, "один.txt"});
  ASSERT_EQ(removed.result, kUnlhaOk) << removed.output;
  const RunResult list = RunEngine({"l", archive});
  // The other entry must still be listed after the archive is rewritten.
  EXPECT_FALSE(Contains(list.output, "один.txt")) << list.output;
  EXPECT_TRUE(Contains(list.output, "два.txt")) << list.output;
}

// --- OS/2 folders ------------------------------------------------------

// An OS/2 folder entry: -lh5- packed extended attributes (256 blanks here),
// MS-DOS attribute 0x10, OS id '2'.
FixtureEntry Os2Folder(std::string path, std::optional<std::uint16_t> crc = std::nullopt) {
  // An empty name, with the folder path in the directory field. The data is a -lh5- stream whose
  // stored CRC is by default that of 256 spaces, and a given crc replaces it to damage the entry.
  FixtureEntry folder = StoredFile(1, "", SingleMatchBlocks(1, 1, 4));
  folder.directory = std::move(path);
  folder.method = "-lh5-";
  folder.originalSize = 256;
  folder.crc = crc.value_or(Crc16OfRepeated(' ', 256));
  folder.attribute = 0x10;
  folder.osId = '2';
  return folder;
}

TEST(Os2FolderTest, AFolderAttributeMakesAFolderWhateverItsMethod) {
  TempFolder root;
  FixtureEntry hello = StoredFile(1,
                                  "subdir\xFF"
                                  "subdir2\xFF"
                                  "hello.txt",
                                  "hello");
  hello.osId = '2';
  // Two folder entries, parent first, then a file inside both, all with OS id '2'.
  const std::string archive = WriteArchive(root / "fixture.lzh", {Os2Folder("subdir\xFF"),
                                                                  Os2Folder("subdir\xFF"
                                                                            "subdir2\xFF"),
                                                                  hello});
  const std::string base = root / "out";
  const RunResult run = RunEngine({"x", archive, base + "/"});
  ASSERT_EQ(run.result, kUnlhaOk) << run.output;
  // The folder entries became folders rather than files holding 256 bytes, and the file went
  // inside them.
  EXPECT_TRUE(IsFolder(base + "/subdir/subdir2"));
  EXPECT_EQ(ReadFile(base + "/subdir/subdir2/hello.txt"), "hello");
  EXPECT_TRUE(Contains(RunEngine({"l", archive}).output, "  dir"));
  EXPECT_EQ(RunEngine({"t", archive}).result, kUnlhaOk);

  // t still checks the folder's data.
  const std::string damaged =
      WriteArchive(root / "fixture.lzh", {Os2Folder("subdir\xFF", 0x1234), hello});
  // t on an archive rebuilt at the same path with a wrong folder CRC: the folder's data is still
  // decoded, and the folder is reported by name.
  const RunResult test = RunEngine({"t", damaged});
  EXPECT_EQ(test.result, kUnlhaCorrupt) << test.output;
  EXPECT_TRUE(Contains(test.output, "subdir")) << test.output;
}

// The bit means folder only where it is an MS-DOS attribute, and a stored
// Unix mode of a regular file outweighs it.
TEST(Os2FolderTest, OtherFilesWithTheBitStayFiles) {
  FixtureEntry withMode = StoredFile(2, "data.bin", "plain");
  withMode.attribute = 0x10;
  withMode.osId = 'M';
  withMode.unixMode = 0100644;
  FixtureEntry amiga = StoredFile(1, "data.bin", "plain");
  amiga.attribute = 0x10;  // Amiga protection bits: archived
  amiga.osId = 'A';
  FixtureEntry unix = StoredFile(2, "data.bin", "plain");
  unix.attribute = 0x10;
  // Three entries carry 0x10: OS id 'M' with a stored regular-file mode, OS id 'A' at level 1, and
  // the default OS id at level 2. Each must come out as a file with its content.
  for (const FixtureEntry& file : {withMode, amiga, unix}) {
    TempFolder root;
    const std::string base = root / "out";
    const RunResult run = RunEngine({"x", WriteArchive(root / "fixture.lzh", {file}), base + "/"});
    ASSERT_EQ(run.result, kUnlhaOk) << run.output;
    EXPECT_EQ(ReadFile(base + "/data.bin"), "plain") << file.osId;
  }
}

// --- Permissions through the umask -------------------------------------

class ScopedUmask {
 public:
  // Hands SetUmaskForTests the mask for the object's lifetime and nullopt on destruction. The
  // reset runs even when an ASSERT ends the test early.
  explicit ScopedUmask(mode_t mask) { SetUmaskForTests(mask); }
  ~ScopedUmask() { SetUmaskForTests(std::nullopt); }
};

TEST(UmaskTest, StoredModesPassThroughTheUmask) {
  struct Case {
    mode_t umask;
    std::uint16_t fileMode;
    std::uint16_t folderMode;
    mode_t file;
    mode_t folder;
  };
  // Setuid, setgid and sticky bits are dropped, then the umask is applied. 0100666 with 022 gives
  // 0644 and 040777 gives 0755. With 002, 0104777 loses 04000 and becomes 0775. With 000, 041750
  // loses 01000 and leaves 0750.
  const Case cases[] = {
      {022, 0100666, 040777, 0644, 0755},
      {077, 0100666, 040777, 0600, 0700},
      {002, 0104777, 042775, 0775, 0775},  // setuid and setgid stay dropped
      {000, 0100640, 041750, 0640, 0750},  // sticky too
  };
  for (const Case& c : cases) {
    // The mask is set before this case's run and reset when the iteration ends.
    ScopedUmask mask(c.umask);
    TempFolder root;
    FixtureEntry file = StoredFile(2, "file2", "x");
    file.unixMode = c.fileMode;
    // dir is a folder entry whose stored mode goes through the same rules as the file's.
    FixtureEntry folder = FolderEntry("dir");
    folder.unixMode = c.folderMode;
    const std::string base = root / "out";
    const RunResult run =
        RunEngine({"x", WriteArchive(root / "fixture.lzh", {file, folder}), base + "/"});
    ASSERT_EQ(run.result, kUnlhaOk) << run.output;
    EXPECT_EQ(ModeOf(base + "/file2"), c.file) << std::oct << c.umask;
    EXPECT_EQ(ModeOf(base + "/dir"), c.folder) << std::oct << c.umask;
  }
}

}  // namespace
}  // namespace lha
