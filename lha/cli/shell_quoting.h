// Turning the shell's arguments back into one engine command line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lha {

// `word` as the engine must see it: wrapped in double quotes, with `""`
// for each `"`, when it is empty or holds a blank or a quote.
std::string QuoteForEngine(std::string_view word);

// The arguments joined by single blanks, each quoted as needed.
std::string EngineCommandLine(const std::vector<std::string>& arguments);

}  // namespace lha
