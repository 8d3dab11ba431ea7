// The options kobiki answers before it opens any window.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kobiki {

inline constexpr char kProductName[] = "Kobiki";
inline constexpr char kProductVersion[] = KOBIKI_VERSION;  // the CMake project's version

// The text to print for --version or --help given as the first argument,
// or no value when the window is to open.
std::optional<std::string> AnswerBeforeStart(const std::vector<std::string>& arguments);

}  // namespace kobiki
