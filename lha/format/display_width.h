// Display columns of text in a fixed-pitch East Asian font.
//
// The engine lays out its listing by these columns and the window's parser
// reads the listing back by the same columns, so both sides must call these
// functions and nothing else: a character whose East Asian Width is W or F
// takes two columns, every other character one.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lha {

// One code point decoded from UTF-8. A byte that does not start a valid
// sequence decodes as itself (code point = byte value) with length 1, so
// every byte of any input is consumed exactly once.
struct Utf8Char {
  char32_t codePoint;
  std::size_t length;
};
Utf8Char DecodeUtf8At(std::string_view text, std::size_t pos);

int DisplayWidth(char32_t codePoint);

// Sum of DisplayWidth over the text's code points.
int DisplayColumns(std::string_view utf8);

// The text cut to exactly `columns` columns: whole characters from the
// start while they fit, a wide character that would straddle the edge
// replaced by a blank, then blanks up to `columns`.
std::string FitToColumns(std::string_view utf8, int columns);

}  // namespace lha
