/*
 * Rewrites a size field as a 10-character right-aligned number. Blanks are dropped first;
 * LeadingNumber then reads a sign, the whole digits and the first fractional digit for rounding,
 * and Grouped adds the commas.
 */
#include "archiver/size_column.h"

#include <algorithm>
#include <cctype>

namespace kobiki {
namespace {

constexpr std::size_t kColumnWidth = 10;

struct Number {
  bool negative = false;
  std::string digits;  // the whole part, after rounding, without leading zeros
};

std::string WithoutBlanks(std::string_view field) {
  std::string packed;
  for (char c : field) {
    if (c != ' ' && c != '\t' && c != '\n') packed += c;
  }
  return packed;
}

// Adds one to a string of decimal digits.
void Increment(std::string& digits) {
  // Carries from the right: "199" becomes "200", and "999" turns into "000" before the leading '1'
  // makes it "1000".
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

Number LeadingNumber(std::string_view text) {
  Number number;
  std::size_t pos = 0;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
    number.negative = text[pos] == '-';
    ++pos;
  }
  const std::size_t wholeStart = pos;
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  std::string whole(text.substr(wholeStart, pos - wholeStart));
  // Only the first digit after the point counts: "12.5" rounds to 13 and "12.49" to 12. "12." has
  // no digit after its point, so it stays 12.
  const bool hasFraction = pos + 1 < text.size() && text[pos] == '.' && IsDigit(text[pos + 1]);
  if (whole.empty() && !hasFraction) return {};
  // ".7" has no whole part, so it reads as "0" and rounds up to "1"; "-0.2" ends as "0" and loses
  // its sign below.
  if (whole.empty()) whole.push_back('0');
  if (hasFraction && text[pos + 1] >= '5') Increment(whole);
  // Leading zeros go, the last digit always stays.
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
  number.digits = std::move(whole);
  if (number.digits == "0") number.negative = false;
  return number;
}

std::string Grouped(const std::string& digits) {
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes before each digit that has a multiple of three digits after it, so "1234567"
    // becomes "1,234,567".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

}  // namespace

std::string SizeColumn(std::string_view field) {
  const Number number = LeadingNumber(WithoutBlanks(field));
  const std::string sign = number.negative ? "-" : "";
  const std::string digits = number.digits.empty() ? "0" : number.digits;
  std::string text = sign + Grouped(digits);
  // "123456789" groups to 11 characters, so it goes out as its 9 bare digits padded to 10. A
  // 10-character text such as "12,345,678" is returned without padding.
  if (text.size() > kColumnWidth) text = sign + digits;
  if (text.size() >= kColumnWidth) return text;
  return std::string(kColumnWidth - text.size(), ' ') + text;
}

}  // namespace kobiki
