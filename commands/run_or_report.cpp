#include "commands/run_or_report.h"

#include "archiver/failure_message.h"
#include "archiver/run_archiver.h"

namespace kobiki {

bool RunOrReport(Window& window, const std::string& commandLine) {
  if (RunArchiver(window, commandLine) == 0) return true;
  ShowArchiverFailure(window);
  return false;
}

}  // namespace kobiki
