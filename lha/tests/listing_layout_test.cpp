#include <gtest/gtest.h>

#include <sstream>

#include "lha/format/display_width.h"
#include "lha/listing_writer.h"
#include "lha/result.h"
#include "testing/archive_builder.h"
#include "testing/files.h"
#include "testing/paths.h"
#include "testing/run_engine.h"
#include "testing/temp_folder.h"

namespace lha {
namespace {

using kobiki::testing::CorpusPath;
using kobiki::testing::LocalTime;
using kobiki::testing::RunEngine;

// Display columns first..last (1-based) of a line, as the window's parser
// reads them.
std::string Columns(const std::string& line, int first, int last) {
  // A character is kept only if it starts at or after first and ends at or before last, so a wide
  // character crossing either edge is left out of both slices. With "ab" followed by a two-column
  // character, Columns(line, 1, 3) returns "ab".
  std::string out;
  int column = 1;
  for (std::size_t pos = 0; pos < line.size();) {
    const Utf8Char c = DecodeUtf8At(line, pos);
    const int width = DisplayWidth(c.codePoint);
    if (column >= first && column + width - 1 <= last) out.append(line, pos, c.length);
    column += width;
    pos += c.length;
  }
  return out;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline drops each '\n' and yields no empty line after a final newline, so the line counts
  // below match the listing's rows.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

Entry FileEntry(std::string path, std::uint64_t original, std::uint64_t packed) {
  Entry e;
  e.path = path;
  // With no '/', rfind gives npos and npos + 1 wraps to 0, so the whole path becomes the last
  // component.
  e.lastComponent = path.substr(path.rfind('/') + 1);
  e.originalSize = original;
  e.packedSize = packed;
  // Method, CRC and time are fixed, so only the name and sizes change between cases.
  e.methodId = "-lh5-";
  e.crc = 0xA33A;
  e.modified = LocalTime(1997, 3, 1, 12, 34, 56);
  return e;
}

TEST(ListingLayoutTest, EntryFieldsSitOnTheirColumns) {
  struct Case {
    const char* what;
    Entry entry;
    const char* name;   // columns 3-14
    const char* sizes;  // columns 17-36
    const char* ratio;  // columns 37-41
  };
  Entry folder = FileEntry("docs/manual", 0, 0);
  folder.isDirectory = true;
  folder.methodId = "-lhd-";
  Entry oddMethod = FileEntry("x.bin", 10, 10);
  oddMethod.methodId =
      "-l\xE9"
      "5-";
  // The name field shows the last component, padded or cut to 12 columns. In the straddling case
  // the sixth wide character would cross column 14, so a blank takes its place. Each size takes
  // ten right-aligned columns, and the packed size ends before a blank at column 36 that a
  // ten-digit value fills. The ratio is packed over original: 567/1234 gives 45.9% and 224/200
  // gives 112%.
  const Case cases[] = {
      {"plain", FileEntry("README.TXT", 1234, 567), "README.TXT  ", "      1234      567 ",
       "45.9%"},
      {"name of exactly 12", FileEntry("ABCDEFGH.TXT", 1, 1), "ABCDEFGH.TXT",
       "         1        1 ", " 100%"},
      {"long name cut", FileEntry("a/very-long-file-name.txt", 200, 224), "very-long-fi",
       "       200      224 ", " 112%"},
      {"wide name",
       FileEntry("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE5\x90\x8D\xE5\x89\x8D.txt", 5,
                 1),
       "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE5\x90\x8D\xE5\x89\x8D",
       "         5        1 ", "20.0%"},
      {"wide straddling the edge",
       FileEntry("a\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5", 5, 1),
       "a\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5\xE6\x97\xA5 ", "         5        1 ",
       "20.0%"},
      {"ten-digit packed size", FileEntry("big", 9876543210, 1234567890), "big         ",
       "98765432101234567890", "12.5%"},
      {"empty file", FileEntry("empty", 0, 0), "empty       ", "         0        0 ", "    -"},
      {"folder", folder, "manual      ", "         0        0 ", "  dir"},
      {"method bytes outside ascii", oddMethod, "x.bin       ", "        10       10 ", " 100%"},
  };
  for (const Case& c : cases) {
    ListingWriter listing;
    listing.AddEntry(c.entry);
    // Index 2 skips the title and the separator; at() throws if the listing has fewer lines.
    const std::string line = Lines(listing.text()).at(2);
    EXPECT_EQ(Columns(line, 1, 2), "  ") << c.what;
    EXPECT_EQ(Columns(line, 3, 14), c.name) << c.what;
    EXPECT_EQ(Columns(line, 15, 16), "  ") << c.what;
    EXPECT_EQ(Columns(line, 17, 36), c.sizes) << c.what;
    EXPECT_EQ(Columns(line, 37, 41), c.ratio) << c.what;
    EXPECT_EQ(Columns(line, 42, 60), " 97-03-01 12:34:56 ") << c.what;
    // The full path, not just the last component, starts at column 72 and runs to the end of the
    // line.
    EXPECT_EQ(Columns(line, 72, 10000), c.entry.path) << c.what;
    // The method keeps five display columns even when its bytes are not ASCII.
    EXPECT_EQ(DisplayColumns(Columns(line, 61, 65)), 5) << c.what;
  }
}

TEST(ListingLayoutTest, MethodAndCrcColumns) {
  Entry e = FileEntry("f", 1, 1);
  e.methodId =
      "-l\xE9"
      "5-";
  e.crc = 0x0b3d;
  ListingWriter listing;
  listing.AddEntry(e);
  const std::string line = Lines(listing.text()).at(2);
  // Column 60 is a blank and 61-65 the method, with the non-ASCII byte shown as '?'. The CRC
  // follows as four upper-case hex digits, then the path from column 72.
  EXPECT_EQ(Columns(line, 60, 72), " -l?5- 0B3D f");
}

TEST(ListingLayoutTest, RatioField) {
  struct Case {
    std::uint64_t packed, original;
    const char* text;
  };
  // Arguments are packed, then original. 9996/10000 is 99.96%, which rounds to 100 and prints
  // without a decimal, like 100/100. Larger ratios stop at 9999%, and an original size of 0 gives
  // a dash.
  const Case cases[] = {
      {567, 1234, "45.9%"}, {0, 1000, " 0.0%"},  {1, 3, "33.3%"},       {9996, 10000, " 100%"},
      {100, 100, " 100%"},  {112, 100, " 112%"}, {1000000, 1, "9999%"}, {5, 0, "    -"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RatioField(c.packed, c.original), c.text) << c.packed << "/" << c.original;
}

TEST(ListingLayoutTest, TitleSeparatorsAndTotals) {
  ListingWriter listing;
  Entry older = FileEntry("a.txt", 1000, 400);
  older.modified = LocalTime(1996, 5, 6, 7, 8, 9);
  Entry newer = FileEntry("b.txt", 3000, 600);
  newer.modified = LocalTime(2001, 12, 31, 23, 59, 58);
  // newer is added first, yet the totals carry its date, so the totals date is the latest
  // modification time, not that of the entry added last.
  listing.AddEntry(newer);
  listing.AddEntry(older);
  listing.Finish();
  const std::string& text = listing.text();
  const std::vector<std::string> lines = Lines(text);
  // Title, separator, two entries, closing separator and totals.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].find("--"), std::string::npos);  // title
  EXPECT_EQ(text.find("--"), text.find(lines[1]));    // first "--" is the separator
  EXPECT_EQ(lines[4][0], '-');                        // closing separator
  const std::string& totals = lines[5];
  EXPECT_EQ(DisplayColumns(totals), 59);
  EXPECT_EQ(Columns(totals, 1, 14), "  2 files     ");
  // Sums of 4000 and 1000, with the ratio 1000/4000 = 25.0%.
  EXPECT_EQ(Columns(totals, 17, 41), "      4000     1000 25.0%");
  EXPECT_EQ(Columns(totals, 42, 59), " 01-12-31 23:59:58");
  EXPECT_EQ(text.back(), '\n');
}

TEST(ListingLayoutTest, EmptyArchiveAndDamageReason) {
  ListingWriter empty;
  empty.Finish();
  const std::vector<std::string> lines = Lines(empty.text());
  // With no entries: title, separator, closing separator and totals showing 0 files.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(Columns(lines[3], 3, 14), "0 files     ");

  ListingWriter damaged;
  damaged.AddEntry(FileEntry("a", 1, 1));
  damaged.Finish("Damaged header at offset 40.");
  const std::vector<std::string> damagedLines = Lines(damaged.text());
  ASSERT_EQ(damagedLines.size(), 6u);
  // The reason passed to Finish becomes a line of its own after the totals.
  EXPECT_EQ(damagedLines[5], "Damaged header at offset 40.");
}

TEST(ListingLayoutTest, CorpusListingKeepsEveryColumn) {
  const RunResult run = RunEngine({"l", CorpusPath("lha_amiga_122/lh0_dirs_bug.lzh")});
  ASSERT_EQ(run.result, kUnlhaOk);
  const std::vector<std::string> lines = Lines(run.output);
  // Title, separator, five entries, separator and totals.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(Columns(lines[2], 1, 41), "  00_File.txt            6        6  100%");
  EXPECT_EQ(Columns(lines[3], 61, 200), "-lh0- 348A MainDir/01_Dir/File01.txt");
  // A folder entry shows its name in the name field and dir where the ratio goes.
  EXPECT_EQ(Columns(lines[4], 3, 14), "02_EmptyDir ");
  EXPECT_EQ(Columns(lines[4], 37, 41), "  dir");
  EXPECT_EQ(Columns(lines[8], 1, 41), "  5 files               24       24  100%");
}

// Every corpus header cut short or with a byte changed: the listing still
// ends with its separator and totals (and a reason when it fails).
TEST(ListingLayoutTest, DamagedHeadersStillGiveACompleteListing) {
  const char* archives[] = {"lha_unix114i/h0_lh5.lzh", "lha_unix114i/h1_subdir.lzh",
                            "lha_unix114i/h2_symlink2.lzh", "lha_os2_208/h3_lh5.lzh",
                            "lha255e/sfx.exe"};
  kobiki::testing::TempFolder folder;
  const std::string path = folder / "damaged.lzh";
  for (const char* archive : archives) {
    const std::string original = kobiki::testing::ReadFile(CorpusPath(archive));
    // The method id sits two bytes into a header, after its first two bytes, so start is where the
    // header holding the first "-lh" begins.
    const std::size_t start = original.find("-lh") - 2;
    std::vector<std::string> variants;
    // Cuts the file every third byte over the first 80 header bytes, which gives at most 27
    // shorter files.
    for (std::size_t cut = start; cut < start + 80 && cut < original.size(); cut += 3) {
      variants.push_back(original.substr(0, cut));
    }
    // Then each of the first 48 header bytes is flipped once with 0x01 and once with 0xFF, adding
    // up to 96 more variants.
    for (std::size_t at = start; at < start + 48 && at < original.size(); ++at) {
      for (std::uint8_t flip : {0x01, 0xFF}) {
        std::string changed = original;
        changed[at] = static_cast<char>(changed[at] ^ flip);
        variants.push_back(changed);
      }
    }
    for (const std::string& bytes : variants) {
      kobiki::testing::WriteFile(path, bytes);
      const RunResult run = RunEngine({"l", path});
      const int32_t result = run.result;
      const std::string& text = run.output;
      ASSERT_FALSE(text.empty()) << archive;
      EXPECT_EQ(text.back(), '\n') << archive;
      if (result == kUnlhaOk || result == kUnlhaCorrupt) {
        const std::vector<std::string> lines = Lines(text);
        // With kUnlhaCorrupt the reason line follows the totals, so the totals are second to last.
        const std::size_t totals = result == kUnlhaOk ? lines.size() - 1 : lines.size() - 2;
        ASSERT_GE(lines.size(), 4u) << archive;
        EXPECT_EQ(lines[totals - 1][0], '-') << archive;
        // Whether the listing succeeded or ended on damage, the totals line keeps exactly 59
        // columns.
        EXPECT_EQ(DisplayColumns(lines[totals]), 59) << archive;
      } else {
        // Any other outcome must be that the file is not taken as an archive at all.
        EXPECT_TRUE(result == kUnlhaNotArchive) << archive << ": " << result << " " << text;
      }
    }
  }
}

}  // namespace
}  // namespace lha
