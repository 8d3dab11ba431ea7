/*
 * Builds the fixed-column text of the l command. The constructor writes the title and separator.
 * AddEntry appends one line per entry and adds the entry's sizes, count and time into running
 * totals. Finish writes the closing separator, a totals line and an optional reason. The field
 * helpers return strings of set width so later fields keep their columns, and names and the file
 * count go through FitToColumns so wide characters count as two.
 */
#include "lha/listing_writer.h"

#include <ctime>

#include "lha/format/display_width.h"

namespace lha {
namespace {

constexpr const char* kTitle =
    "  Name            Original   Packed  Ratio   Date     Time    Method CRC  Path\n";
constexpr const char* kSeparator =
    "-------------- ---------- --------- ----- -------- -------- ----- ---- --------------------\n";

// Negative counts clamp to zero, so RightAligned adds nothing when the text is already wider than
// the field.
std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n > 0 ? n : 0), ' '); }

std::string RightAligned(const std::string& text, int width) {
  return Blanks(width - static_cast<int>(text.size())) + text;
}

void AppendTwoDigits(std::string& out, int value) {
  // The extra %10 keeps the output at two characters even for values of 100 or more.
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

// "yy-mm-dd hh:mm:ss" in local time, or blanks when there is no time.
std::string DateAndTime(const std::optional<std::int64_t>& seconds) {
  if (!seconds) return Blanks(17);
  const std::time_t t = static_cast<std::time_t>(*seconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return Blanks(17);
  std::string text;
  const int fields[] = {local.tm_year % 100, local.tm_mon + 1, local.tm_mday,
                        local.tm_hour,       local.tm_min,     local.tm_sec};
  const char separators[] = "-- ::";
  for (int i = 0; i < 6; ++i) {
    // tm_year % 100 is negative for years before 1900; for example, -1 becomes 99.
    AppendTwoDigits(text, fields[i] < 0 ? fields[i] + 100 : fields[i]);
    if (i < 5) text += separators[i];
  }
  return text;
}

std::string MethodField(const std::string& id) {
  std::string field;
  for (std::size_t i = 0; i < 5; ++i) {
    const char c = i < id.size() ? id[i] : ' ';
    // Any byte outside printable ASCII, including every UTF-8 byte, shows as '?', and short ids
    // are padded with blanks to five columns.
    field += (c >= 0x20 && c < 0x7F) ? c : '?';
  }
  return field;
}

std::string CrcField(const std::optional<std::uint16_t>& crc) {
  if (!crc) return Blanks(4);
  static const char kHex[] = "0123456789ABCDEF";
  std::string text(4, '0');
  // Nibbles are written from the lowest into the last position, so 0xBB3D gives "BB3D".
  for (int i = 0; i < 4; ++i) text[3 - i] = kHex[(*crc >> (4 * i)) & 0xF];
  return text;
}

// Columns 17-36: the original size, then the packed size, which may take
// column 36 when it has ten digits.
std::string SizeColumns(std::uint64_t original, std::uint64_t packed) {
  std::string packedText = SizeField(packed, 10);
  // Nine digits or fewer leave a leading blank, which is moved to the end: 4096 becomes "     4096
  // ".
  if (packedText[0] == ' ') packedText = packedText.substr(1) + ' ';
  return SizeField(original, 10) + packedText;
}

std::string MarkForEntry(const Entry& entry) {
  // A symlink is checked before the directory flag, so an entry with both shows " link".
  if (entry.isSymlink) return " link";
  if (entry.isDirectory) return "  dir";
  return RatioField(entry.packedSize, entry.originalSize);
}

}  // namespace

std::string SizeField(std::uint64_t value, int width) {
  std::string digits = std::to_string(value);
  // For example, 12345678901 in ten columns shows as "9999999999".
  if (static_cast<int>(digits.size()) > width)
    digits = std::string(static_cast<std::size_t>(width), '9');
  return RightAligned(digits, width);
}

std::string RatioField(std::uint64_t packed, std::uint64_t original) {
  // A zero original size gives a dash and avoids dividing by zero.
  if (original == 0) return "    -";
  // Widening to 128 bits keeps packed*1000 from overflowing for any 64-bit size.
  const unsigned __int128 p = packed;
  // This rounds to tenths of a percent: 459 of 1000 gives (459000+500)/1000 = 459, shown as
  // "45.9%".
  const std::uint64_t tenths = static_cast<std::uint64_t>((p * 1000 + original / 2) / original);
  // From 100.0% up the field switches to whole percent: 1000 of 1000 gives " 100%", and the clamp
  // keeps the field at five columns.
  if (tenths < 1000) {
    return RightAligned(std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + "%", 5);
  }
  std::uint64_t percent = static_cast<std::uint64_t>((p * 100 + original / 2) / original);
  if (percent > 9999) percent = 9999;
  return RightAligned(std::to_string(percent) + "%", 5);
}

ListingWriter::ListingWriter() {
  text_ = kTitle;
  text_ += kSeparator;
}

void ListingWriter::AddEntry(const Entry& entry) {
  text_ += "  ";
  text_ += FitToColumns(entry.lastComponent, 12);
  text_ += "  ";
  text_ += SizeColumns(entry.originalSize, entry.packedSize);
  text_ += MarkForEntry(entry);
  text_ += ' ';
  text_ += DateAndTime(entry.modified);
  text_ += ' ';
  text_ += MethodField(entry.methodId);
  text_ += ' ';
  text_ += CrcField(entry.crc);
  text_ += ' ';
  text_ += entry.path;
  text_ += '\n';

  ++entries_;
  originalTotal_ += entry.originalSize;
  packedTotal_ += entry.packedSize;
  // newest_ keeps the latest time among entries that have one, and an entry without a time leaves
  // it unchanged.
  if (entry.modified && (!newest_ || *entry.modified > *newest_)) newest_ = entry.modified;
}

void ListingWriter::Finish(const std::string& reason) {
  text_ += kSeparator;
  const std::string count = std::to_string(entries_) + (entries_ == 1 ? " file" : " files");
  std::string line = "  " + FitToColumns(count, 12) + "  ";
  line += SizeColumns(originalTotal_, packedTotal_);
  // The totals ratio is computed from the summed sizes, not averaged over the entries.
  line += RatioField(packedTotal_, originalTotal_) + " ";
  line += DateAndTime(newest_) + "\n";
  text_ += line;
  // The reason goes on its own line after the totals.
  if (!reason.empty()) text_ += reason + "\n";
}

}  // namespace lha
