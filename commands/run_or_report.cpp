/*
 * Runs one archiver command and reports its failure, treating the engine's cancel result as a
 * quiet failure.
 */
#include "commands/run_or_report.h"

#include "archiver/failure_message.h"
#include "archiver/run_archiver.h"
#include "lha/result.h"

namespace kobiki {

bool RunOrReport(Window& window, const std::string& commandLine) {
  const int32_t result = RunArchiver(window, commandLine);
  if (result == 0) return true;
  if (result != kUnlhaCancelled) ShowArchiverFailure(window);
  return false;
}

}  // namespace kobiki
