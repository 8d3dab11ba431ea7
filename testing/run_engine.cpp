// Words joined by lha::JoinWords, run by lha::RunCommandLine.
#include "testing/run_engine.h"

#include "lha/command_line.h"

namespace kobiki::testing {

lha::RunResult RunEngine(const std::vector<std::string>& words, const lha::RunOptions& options) {
  return lha::RunCommandLine(lha::JoinWords(words), options);
}

}  // namespace kobiki::testing
