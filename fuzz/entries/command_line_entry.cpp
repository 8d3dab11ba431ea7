#include <string>
#include <string_view>

#include "fuzz/entries/fuzz_entries.h"
#include "lha/command_line.h"

namespace kobiki::fuzz {
namespace {

// Splits the input at NUL bytes into shell-style arguments.
std::vector<std::string> Arguments(std::string_view text) {
  std::vector<std::string> arguments;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\0', start);
    if (end == std::string_view::npos) end = text.size();
    arguments.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

// The shell tool's quoting must survive the engine's splitting: every
// argument comes back as it was.
void CheckQuotingRoundTrip(std::string_view text) {
  const std::vector<std::string> arguments = Arguments(text);
  const std::string line = lha::JoinWords(arguments);
  const auto words = lha::SplitCommandWords(line);
  Require(words.has_value(), "a quoted command line splits");
  Require(*words == arguments, "quoted arguments come back unchanged");
}

}  // namespace

int FuzzCommandLine(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string_view line = text.substr(0, text.find('\0'));
  (void)lha::SplitCommandWords(line);
  std::string problem;
  const auto command = lha::ParseCommand(line, problem);
  Require(command.has_value() || !problem.empty(), "a refused command line says why");
  CheckQuotingRoundTrip(text);
  return 0;
}

}  // namespace kobiki::fuzz
