#include "lha/format/display_width.h"

#include <gtest/gtest.h>

namespace lha {
namespace {

TEST(DisplayWidthTest, WideAndNarrowCharacters) {
  struct Case {
    char32_t codePoint;
    int width;
  };
  const Case cases[] = {
      {U'A', 1},    {U' ', 1},  {U'\t', 1}, {U'ｱ', 1},  // half-width katakana is narrow
      {U'ア', 2},   {U'漢', 2}, {U'　', 2},             // full-width blank is F
      {U'Ａ', 2},   {U'é', 1},  {U'─', 1},              // box drawing is ambiguous: narrow
      {0x1F600, 2},                                     // emoji are wide
      {0x20000, 2},                                     // CJK extension B
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DisplayWidth(c.codePoint), c.width) << std::hex << static_cast<uint32_t>(c.codePoint);
  }
}

TEST(DisplayWidthTest, ColumnsOfHeaderText) {
  // The window's header label: 36 characters in 57 columns.
  const std::string header = std::string("ファイル名 ") + " " + " オリジナル" + " " + "  　圧縮後" +
                             " " + "圧縮率" + " " + "  日付 " + " " + "  時間 ";
  EXPECT_EQ(DisplayColumns(header), 57);
}

TEST(DisplayWidthTest, InvalidUtf8BytesCountOneColumnEach) {
  EXPECT_EQ(DisplayColumns("\xff\xfe"), 2);
  EXPECT_EQ(DisplayColumns("\xe3\x81"), 2);  // truncated sequence
  EXPECT_EQ(DisplayColumns("\xc0\xaf"), 2);  // overlong '/'
  EXPECT_EQ(DecodeUtf8At("\xc0\xaf", 0).length, 1u);
}

TEST(DisplayWidthTest, FitToColumns) {
  struct Case {
    std::string in;
    int columns;
    std::string out;
  };
  const Case cases[] = {
      {"README.TXT", 12, "README.TXT  "},
      {"VERYLONGNAME.TXT", 12, "VERYLONGNAME"},
      {"日本語ファイル名", 12, "日本語ファイ"},
      {"a日本語ファイル名", 12, "a日本語ファ "},  // wide char at the edge becomes a blank
      {"", 3, "   "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FitToColumns(c.in, c.columns), c.out) << c.in;
    EXPECT_EQ(DisplayColumns(FitToColumns(c.in, c.columns)), c.columns);
  }
}

}  // namespace
}  // namespace lha
