// Cutting one command-line text into words at single blanks.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kobiki {

// Slots 1..20 of `words` receive the words; slot 0 is never written.
inline constexpr int kMaxWords = 20;

// Splits `text` at every blank (code 32 only; tabs, quotes and the full-width
// blank are ordinary characters). Words are not trimmed, so two blanks in a
// row make an empty word, and the count is the number of blanks plus one,
// at least 1. Words beyond the 20th are not stored and not counted, so that
// slots 1..count always hold exactly the words counted.
int16_t SplitWords(std::string_view text, std::array<std::string, kMaxWords + 1>& words);

}  // namespace kobiki
