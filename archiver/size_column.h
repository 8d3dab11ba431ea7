// The size columns of a list row.
#pragma once

#include <string>
#include <string_view>

namespace kobiki {

// A size field of the listing, rewritten right-aligned in 10 characters
// with digits grouped in threes by commas ("      1,234").
//
// The value is read after dropping every blank, tab and line feed in the
// field, so digits split by blanks join up; it is the longest leading
// decimal number (sign, digits, decimal point and digits; a fraction is
// rounded), or 0 when the field does not start with one. A grouped text
// longer than 10 characters is written without commas instead, so no
// digit is ever cut away.
std::string SizeColumn(std::string_view field);

}  // namespace kobiki
