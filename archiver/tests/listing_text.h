// Listing texts laid out as the engine writes them, for the parser's tests.
#pragma once

#include <string>

#include "lha/format/display_width.h"

namespace kobiki::testing {

inline std::string RightAligned(const std::string& text, int columns) {
  const int width = lha::DisplayColumns(text);
  return width >= columns ? text : std::string(columns - width, ' ') + text;
}

struct Entry {
  std::string path;  // the listed path; its last component is the name
  std::string original = "1234";
  std::string packed = "567";
  std::string ratio = "45.9%";
  std::string date = "97-03-01";
  std::string time = "12:34:56";
};

// Columns 1 to 59 of an entry or totals line. A ten-digit packed size
// takes column 36 too.
inline std::string SizesLine(const std::string& name, const std::string& original,
                             const std::string& packed, const std::string& ratio,
                             const std::string& date, const std::string& time) {
  const std::string packedField = RightAligned(packed, 9);
  return "  " + lha::FitToColumns(name, 12) + "  " + RightAligned(original, 10) + packedField +
         (packedField.size() > 9 ? "" : " ") + RightAligned(ratio, 5) + " " + date + " " + time;
}

inline std::string EntryLine(const Entry& e) {
  const std::string name = e.path.substr(e.path.rfind('/') + 1);
  return SizesLine(name, e.original, e.packed, e.ratio, e.date, e.time) + " -lh5- 1A2B " + e.path +
         "\n";
}

inline const char kTitle[] =
    " Name            Original    Packed Ratio   Date     Time   Method CRC  Path\n";
inline const char kSeparator[] =
    "-------------- ---------- --------- ----- -------- -------- ----- ---- ----\n";
inline std::string TotalsLine(int files) {
  return SizesLine(std::to_string(files) + " files", "1234", "567", "45.9%", "97-03-01",
                   "12:34:56") +
         "\n";
}

}  // namespace kobiki::testing
