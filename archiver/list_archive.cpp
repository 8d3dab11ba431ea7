/*
 * Lists the open archive by running the engine's "l" command on its quoted path, retrying once at
 * the engine's requested buffer size when the output did not fit, then copies the output to the
 * clipboard and parses it into rows; a failure is shown only once the hourglass is gone.
 */
#include "archiver/list_archive.h"

#include "archiver/failure_message.h"
#include "archiver/hourglass.h"
#include "archiver/parse_listing.h"
#include "archiver/run_archiver.h"
#include "lha/command_line.h"
#include "lha/unlha.h"

namespace kobiki {
namespace {

int32_t RunListing(Window& window) {
  const std::string commandLine = "l " + lha::QuoteWord(window.vars.ArchivePath);
  int32_t result = RunArchiver(window, commandLine);
  if (result == kUnlhaDidNotFit) {
    window.vars.BufferSize = window.Engine.OutputSize();
    // The second run's result is returned as it is, with no further retry.
    result = RunArchiver(window, commandLine);
  }
  return result;
}

}  // namespace

void ListArchive(Window& window) {
  window.List1.Clear();
  // Each listing starts from the default buffer size, whatever an earlier retry raised it to.
  window.vars.BufferSize = kArchiverOutputSize;
  int32_t result;
  {  // ends before the failure's box, which shows without the hourglass
    Hourglass hourglass(window.Screen);
    result = RunListing(window);
    window.ClipboardText.SetText(window.vars.OutputBuffer);
    ParseListing(window);
  }
  if (result != kUnlhaOk) ShowArchiverFailure(window);
}

}  // namespace kobiki
