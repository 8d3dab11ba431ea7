/*
 * Tests ArchiveReader on archives built byte by byte with the archive_builder fixtures or taken
 * from a corpus of real writers' files. WalkArchive opens a file and calls Next until it stops
 * returning kEntry, then records the entries, the start offset and any error from Open or Next.
 * The cases cover every header level, level-1 size accounting, damaged headers, old writers'
 * length quirks, oversized claims, archive endings, 64-bit sizes, LHARK detection, unknown
 * methods, self-extractor stubs, open failures and corpus paths.
 */
#include "lha/read/archive_reader.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "lha/format/crc16.h"
#include "lha/result.h"
#include "testing/archive_builder.h"
#include "testing/files.h"
#include "testing/paths.h"
#include "testing/temp_folder.h"

namespace lha {
namespace {

using kobiki::testing::BuildArchive;
using kobiki::testing::BuildEntry;
using kobiki::testing::CorpusPath;
using kobiki::testing::DosTime;
using kobiki::testing::FixtureEntry;
using kobiki::testing::StoredFile;
using kobiki::testing::TempFolder;
using kobiki::testing::WriteFile;

struct Walk {
  std::vector<Entry> entries;
  std::optional<ArchiveError> error;  // from Open or from Next
  // The archive's offset in the file, above zero when a stub comes before it.
  std::uint64_t start = 0;
};

Walk WalkArchive(const std::string& path) {
  Walk walk;
  ArchiveError error;
  // Open returns null on failure and then fills the error.
  auto reader = ArchiveReader::Open(path, error);
  if (!reader) {
    walk.error = error;
    return walk;
  }
  walk.start = reader->archiveStart();
  Entry entry;
  ArchiveReader::Step step;
  // The same Entry is reused, so each pushed copy is a snapshot of that step.
  while ((step = reader->Next(entry, error)) == ArchiveReader::Step::kEntry)
    walk.entries.push_back(entry);
  // Any step other than kEntry or kError ends the walk with no error.
  if (step == ArchiveReader::Step::kError) walk.error = error;
  return walk;
}

// Every call rewrites the same fixture file in the folder, so cases run one after another.
Walk WalkBytes(const TempFolder& folder, const std::string& bytes) {
  const std::string path = folder / "fixture.lzh";
  WriteFile(path, bytes);
  return WalkArchive(path);
}

TEST(ArchiveReaderTest, ReadsEveryHeaderLevel) {
  TempFolder folder;
  for (int level = 0; level <= 3; ++level) {
    FixtureEntry e;
    e.level = level;
    e.name = "hello.txt";
    e.data = "Hello, world";
    // Levels 0 and 1 take a DOS timestamp, and levels 2 and 3 a Unix time in seconds.
    e.time = level < 2 ? DosTime(2010, 1, 1, 0, 0, 0) : 1262304000;
    const Walk walk = WalkBytes(folder, BuildArchive({e}));
    ASSERT_FALSE(walk.error) << "level " << level << ": " << walk.error->message;
    ASSERT_EQ(walk.entries.size(), 1u) << "level " << level;
    const Entry& entry = walk.entries[0];
    EXPECT_EQ(entry.level, level);
    EXPECT_EQ(entry.path, "hello.txt");
    EXPECT_EQ(entry.methodId, "-lh0-");
    EXPECT_EQ(entry.method, Method::kStored);
    EXPECT_EQ(entry.originalSize, 12u);
    EXPECT_EQ(entry.packedSize, 12u);
    EXPECT_EQ(entry.crc, Crc16(0, e.data.data(), e.data.size())) << "level " << level;
    // The data starts right after the header, whose bytes are all kept in rawHeader.
    EXPECT_EQ(entry.dataOffset, entry.headerOffset + entry.headerSize);
    EXPECT_EQ(entry.rawHeader.size(), entry.headerSize);
    // Only levels 2 and 3 store the Unix time directly, so only they are compared with the raw
    // value.
    if (level >= 2) {
      EXPECT_EQ(entry.modified, 1262304000);
    }
  }
}

TEST(ArchiveReaderTest, LevelOneDataLengthExcludesExtendedHeaders) {
  TempFolder folder;
  FixtureEntry e;
  e.name = "a.txt";
  e.directory = "dir\xFF";
  e.data = "abc";
  // The directory and the Unix mode make the builder add extended headers, which the level-1 skip
  // size also counts.
  e.unixMode = 0100644;
  FixtureEntry second = e;
  second.name = "b.txt";
  const Walk walk = WalkBytes(folder, BuildArchive({e, second}));
  ASSERT_FALSE(walk.error);
  ASSERT_EQ(walk.entries.size(), 2u);
  // Only the three data bytes remain after the extended headers are taken out.
  EXPECT_EQ(walk.entries[0].packedSize, 3u);
  // The second entry is found only if the first one's data length was right.
  EXPECT_EQ(walk.entries[1].path, "dir/b.txt");
  EXPECT_EQ(walk.entries[1].unixMode, 0100644);
}

TEST(ArchiveReaderTest, DamagedHeadersStopTheWalkWithAReason) {
  FixtureEntry good;
  good.name = "good.txt";
  good.data = "ok";
  struct Case {
    const char* what;
    std::size_t offset;  // of the byte to flip in the second entry; npos: cut the header short
    std::uint8_t flip;
  };
  // Offset 1 is the checksum byte. XORing level 1 at offset 20 with 0x07 gives 6, an unknown
  // level.
  const Case cases[] = {
      {"level-1 checksum", 1, 0x55},
      {"header CRC", 38, 0x01},  // the stored CRC of the 0x00 extended header
      {"unknown level", 20, 0x07},
      {"header cut short", std::string::npos, 0},
  };
  TempFolder folder;
  for (const Case& c : cases) {
    FixtureEntry second = good;
    second.name = "second.txt";
    second.data.clear();
    second.unixMode = 0100644;
    std::string damaged = BuildEntry(second);
    if (c.offset == std::string::npos) {
      // 15 bytes is shorter than the 21 ParseHeader needs, so the header is truncated.
      damaged.resize(15);
    } else {
      damaged.at(c.offset) = static_cast<char>(damaged.at(c.offset) ^ c.flip);
    }
    const std::string bytes = BuildEntry(good) + damaged;
    const Walk walk = WalkBytes(folder, bytes);
    ASSERT_EQ(walk.entries.size(), 1u) << c.what;
    ASSERT_TRUE(walk.error) << c.what;
    EXPECT_EQ(walk.error->code, kUnlhaCorrupt) << c.what;
    // The error names the last good entry, so a reader can tell where the damage starts.
    EXPECT_NE(walk.error->message.find("good.txt"), std::string::npos) << walk.error->message;
  }
}

// Real writers' oddities: the data must still be found exactly.
TEST(ArchiveReaderTest, LengthQuirksOfOldWriters) {
  TempFolder folder;
  FixtureEntry level2;
  level2.level = 2;
  level2.name = "data.txt";
  level2.data = "payload";
  level2.headerCrc = false;

  // OS-9/68K writes the level-2 size two bytes short.
  FixtureEntry os9 = level2;
  os9.osId = 'K';
  std::string shortSize = BuildEntry(os9);
  // Takes two off the low byte of the level-2 size, as OS-9/68K writers do.
  shortSize[0] = static_cast<char>(shortSize[0] - 2);

  // A padding byte after the extended headers, counted in the size.
  std::string padded = BuildEntry(level2);
  const std::size_t headerSize = static_cast<unsigned char>(padded[0]);
  // Puts a zero byte between the headers and the data and counts it in the size byte.
  padded.insert(headerSize, 1, '\0');
  padded[0] = static_cast<char>(headerSize + 1);

  // The oldest level-0 headers end without a CRC.
  std::string noCrc(2, '\0');
  noCrc += "-lh0-";
  // Packed and original sizes 7, a zero timestamp, attribute 0x20 and level 0.
  noCrc += std::string("\x07\0\0\0\x07\0\0\0\0\0\0\0\x20\0", 14);
  noCrc += static_cast<char>(8);
  noCrc += "data.txt";
  // 30 bytes in all, which is 22 plus the 8-byte name, so there is no room for a CRC. Byte 0
  // stores 28.
  noCrc[0] = static_cast<char>(noCrc.size() - 2);
  unsigned sum = 0;
  for (std::size_t i = 2; i < noCrc.size(); ++i) sum += static_cast<unsigned char>(noCrc[i]);
  noCrc[1] = static_cast<char>(sum);
  noCrc += "payload";

  for (const std::string& entry : {shortSize, padded, noCrc}) {
    // Each quirky entry appears twice, then a zero end marker. This shows the second header and
    // its data are found at the right offsets.
    const Walk walk = WalkBytes(folder, entry + entry + std::string(1, '\0'));
    ASSERT_FALSE(walk.error) << walk.error->message;
    ASSERT_EQ(walk.entries.size(), 2u);
    EXPECT_EQ(walk.entries[1].headerOffset, entry.size());
    EXPECT_EQ(walk.entries[1].path, "data.txt");
    EXPECT_EQ(walk.entries[1].dataOffset + walk.entries[1].packedSize, 2 * entry.size());
  }
  const Walk old = WalkBytes(folder, noCrc);
  // With no CRC in the header, crc stays empty.
  EXPECT_FALSE(old.entries.at(0).crc);
}

TEST(ArchiveReaderTest, HugeClaimedEntryInATinyFileIsReportedNotAllocated) {
  TempFolder folder;
  FixtureEntry e;
  e.name = "huge.bin";
  e.data = "tiny";
  // Claims almost 4 GiB in a file only a few bytes long.
  e.packedSize = 0xFFFFFF00u;
  e.originalSize = 0xFFFFFF00u;
  const Walk walk = WalkBytes(folder, BuildArchive({e}));
  ASSERT_EQ(walk.entries.size(), 1u);
  EXPECT_EQ(walk.entries[0].originalSize, 0xFFFFFF00u);
  ASSERT_TRUE(walk.error);
  EXPECT_EQ(walk.error->code, kUnlhaCorrupt);
  // The reader still lists the entry, then reports a truncated archive instead of reading the
  // claimed bytes.
  EXPECT_NE(walk.error->message.find("truncated"), std::string::npos);
}

TEST(ArchiveReaderTest, EndsAtMarkerEndOfFileOrPadding) {
  TempFolder folder;
  FixtureEntry e;
  e.name = "a";
  e.data = "x";
  const std::string entry = BuildEntry(e);
  // Three endings: plain end of file, a zero marker followed by junk, and a run of 0x1A bytes.
  const std::string endings[] = {"", std::string(1, '\0') + "trailing garbage",
                                 std::string(100, '\x1A')};
  for (const std::string& ending : endings) {
    const Walk walk = WalkBytes(folder, entry + ending);
    EXPECT_FALSE(walk.error);
    EXPECT_EQ(walk.entries.size(), 1u);
  }
}

TEST(ArchiveReaderTest, LevelTwoHeaderWhoseSizeHasAZeroLowByteIsNotTheEnd) {
  TempFolder folder;
  FixtureEntry e;
  e.level = 2;
  e.name = "n";
  // Grow an unknown extended header until the total size is 256.
  e.extended.push_back({0x7E, std::string(256 - 26 - 5 - 4 - 3, 'x')});
  const std::string bytes = BuildArchive({e, e});
  // The size's low byte is zero, which a reader could mistake for the end marker.
  ASSERT_EQ(static_cast<unsigned char>(bytes[0]), 0u);
  const Walk walk = WalkBytes(folder, bytes);
  EXPECT_FALSE(walk.error);
  // Both entries appear, so the zero byte was read as part of a size.
  EXPECT_EQ(walk.entries.size(), 2u);
}

TEST(ArchiveReaderTest, SixtyFourBitSizesOverrideTheBaseFields) {
  TempFolder folder;
  FixtureEntry e;
  e.level = 2;
  e.name = "big";
  std::string sizes;
  // Two 64-bit little-endian values, packed size 3 and original size 0x123456789, in extended
  // header 0x42.
  for (std::uint64_t v : {std::uint64_t{3}, std::uint64_t{0x123456789}}) {
    for (int i = 0; i < 8; ++i) sizes += static_cast<char>((v >> (8 * i)) & 0xFF);
  }
  e.extended.push_back({0x42, sizes});
  e.data = "abc";
  const Walk walk = WalkBytes(folder, BuildArchive({e}));
  ASSERT_FALSE(walk.error);
  ASSERT_EQ(walk.entries.size(), 1u);
  EXPECT_EQ(walk.entries[0].originalSize, 0x123456789u);
  EXPECT_EQ(walk.entries[0].packedSize, 3u);
}

TEST(ArchiveReaderTest, LharkIsRecognisedByItsOsIdOnLevelOne) {
  TempFolder folder;
  FixtureEntry e;
  e.method = "-lh7-";
  e.name = "x";
  // OS id 0x20 on this level-1 -lh7- entry should give LHARK, and 'M' plain -lh7-.
  e.osId = 0x20;
  e.headerCrc = false;
  EXPECT_EQ(WalkBytes(folder, BuildArchive({e})).entries.at(0).method, Method::kLhark7);
  e.osId = 'M';
  EXPECT_EQ(WalkBytes(folder, BuildArchive({e})).entries.at(0).method, Method::kLh7);
}

TEST(ArchiveReaderTest, UnknownMethodIsListedNotRejected) {
  TempFolder folder;
  FixtureEntry odd = StoredFile(1, "odd", "zz");
  odd.method = "-lz8-";
  const Walk walk = WalkBytes(folder, BuildArchive({odd, StoredFile(1, "plain", "p")}));
  EXPECT_FALSE(walk.error);
  // The unknown method does not stop the walk: the entry after it is listed too.
  ASSERT_EQ(walk.entries.size(), 2u);
  EXPECT_EQ(walk.entries[0].method, Method::kUnknown);
}

TEST(ArchiveReaderTest, FindsTheArchiveAfterAStubAndSkipsDecoys) {
  TempFolder folder;
  const FixtureEntry decoy = StoredFile(1, "SFXUsage.txt", "usage");
  const FixtureEntry real = StoredFile(1, "real.txt", "real");
  // A fake level-0 header with the -pms- method opens one stub.
  std::string pms = BuildEntry([] {
    FixtureEntry f;
    f.level = 0;
    f.method = "-pms-";
    f.name = "STUB";
    return f;
  }());
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"plain stub", std::string(3000, 'M') + BuildArchive({real})},
      {"Amiga stub with an embedded archive", std::string(100, 'S') + "LhASFX V1.2," +
                                                  std::string(50, 'S') + BuildArchive({decoy}) +
                                                  std::string(40, 'S') + BuildArchive({real})},
      {"-pms- header", pms + std::string(20, 'x') + BuildArchive({real})},
  };
  for (const Case& c : cases) {
    const Walk walk = WalkBytes(folder, c.bytes);
    ASSERT_FALSE(walk.error) << c.what << ": " << walk.error->message;
    ASSERT_EQ(walk.entries.size(), 1u) << c.what;
    EXPECT_EQ(walk.entries[0].path, "real.txt") << c.what;
    // A start above zero shows the archive was found after the stub bytes.
    EXPECT_GT(walk.start, 0u) << c.what;
  }
}

TEST(ArchiveReaderTest, OpenFailuresSayWhy) {
  TempFolder folder;
  WriteFile(folder / "text.txt", std::string(5000, 'a'));
  WriteFile(folder / "empty.lzh", "");
  WriteFile(folder / "marker.lzh", std::string(1, '\0'));
  FixtureEntry e;
  e.name = "x";
  std::string damaged = BuildEntry(e);
  // Flips a bit in the checksum byte, so Open sees a corrupt first header.
  damaged[1] ^= 0x10;
  WriteFile(folder / "damaged.lzh", damaged);

  EXPECT_EQ(WalkArchive(folder / "missing.lzh").error->code, kUnlhaNoArchive);
  // A folder opens as badly as a missing file.
  EXPECT_EQ(WalkArchive(folder.path()).error->code, kUnlhaNoArchive);
  EXPECT_EQ(WalkArchive(folder / "text.txt").error->code, kUnlhaNotArchive);
  EXPECT_EQ(WalkArchive(folder / "damaged.lzh").error->code, kUnlhaCorrupt);
  // An empty file and a file holding only the end marker both open as archives with no entries.
  for (const char* empty : {"empty.lzh", "marker.lzh"}) {
    const Walk walk = WalkArchive(folder / empty);
    EXPECT_FALSE(walk.error) << empty;
    EXPECT_TRUE(walk.entries.empty()) << empty;
  }
}

TEST(ArchiveReaderTest, CorpusQuirksOfRealWriters) {
  struct Case {
    const char* archive;
    std::size_t index;
    const char* path;
  };
  const Case cases[] = {
      {"lha255e/sfx.exe", 0, "GPL-2"},                               // self-extractor
      {"lha_os2_208/h3_lh5.lzh", 0, "GPL-2"},                        // level 3
      {"lha_amiga_122/level1.lzh", 0, "subdir/subdir2/hello.txt"},   // 0x02 without trailing 0xFF
      {"lha_amiga_122/lh0_dirs_bug.lzh", 2, "MainDir/02_EmptyDir"},  // folder stored as empty -lh0-
      {"regression/unixsep.lzh", 0, "SUBDIR/SUBDIR2/HELLO.TXT"},     // level 0 with '/'
      {"lha_unix114i/h2_symlink3.lzh", 0, "subdir/symlink"},
  };
  for (const Case& c : cases) {
    const Walk walk = WalkArchive(CorpusPath(c.archive));
    ASSERT_FALSE(walk.error) << c.archive;
    ASSERT_GT(walk.entries.size(), c.index) << c.archive;
    EXPECT_EQ(walk.entries[c.index].path, c.path) << c.archive;
  }
  const Walk dirsBug = WalkArchive(CorpusPath("lha_amiga_122/lh0_dirs_bug.lzh"));
  EXPECT_TRUE(dirsBug.entries.at(2).isDirectory);
  const Walk symlink = WalkArchive(CorpusPath("lha_unix114i/h2_symlink3.lzh"));
  EXPECT_TRUE(symlink.entries.at(0).isSymlink);
  // The symlink's target comes from the part of the decoded path after '|'.
  EXPECT_EQ(symlink.entries.at(0).symlinkTarget, "/absolute/path");
}

}  // namespace
}  // namespace lha
