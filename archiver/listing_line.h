// One line of the engine's listing, read by display columns.
//
// The engine lays out its listing in display columns (a wide character
// takes two), so fields are cut by the same count with lha::DisplayWidth.
// A line shorter than a field reads on into the characters after it, as a
// fixed-position reader does; nothing is ever read past the text's end.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace kobiki {

class ListingLine {
 public:
  // The line that starts at byte `start` of `text`. `text` must outlive this.
  ListingLine(std::string_view text, std::size_t start);

  // Columns `first` to `last` (1-based, inclusive). A wide character cut by
  // either edge becomes blanks for the columns it has inside; the field is
  // shorter only where the text ends.
  std::string Field(int first, int last) const;

  // The entry's listed path: from column 72 to the end of the line, or no
  // value when the line ends before column 72 or holds nothing there.
  std::optional<std::string> ListedPath() const;

 private:
  static constexpr int kLastFieldColumn = 59;
  struct Cell {
    int column;
    int width;
    std::size_t offset;
    std::size_t length;
  };
  std::string_view text_;
  // The characters that start in columns 1 to 59; a listing has 100,000
  // lines, so they live here rather than on the heap.
  std::array<Cell, kLastFieldColumn> cells_;
  int cellCount_ = 0;
  // Where the listed path starts, or npos when the line ends before it.
  std::size_t pathStart_ = std::string_view::npos;
};

}  // namespace kobiki
