// The options kobiki answers before it opens any window.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kobiki {

inline constexpr char kProductName[] = "Kobiki";
// The project's version, given by the build.
inline constexpr char kProductVersion[] = KOBIKI_VERSION;

// The text to print for --version or --help given as the first argument,
// or no value when the window is to open.
std::optional<std::string> AnswerBeforeStart(const std::vector<std::string>& arguments);

}  // namespace kobiki
