/*
 * Turns an engine run's output into the single sentence shown when it fails, and shows it in the
 * "err" box.
 */
#include "archiver/failure_message.h"

namespace kobiki {

std::string EngineSentence(std::string_view output) {
  while (!output.empty() && (output.back() == '\n' || output.back() == '\r')) {
    output.remove_suffix(1);
  }
  // For "a\nb\r\n" the loop trims to "a\nb" and the last line "b" is kept; text with no '\n' is
  // returned whole.
  const std::size_t lineStart = output.find_last_of('\n');
  return std::string(lineStart == std::string_view::npos ? output : output.substr(lineStart + 1));
}

void ShowArchiverFailure(Window& window) {
  window.Messages.Show("err", EngineSentence(window.vars.OutputBuffer));
}

}  // namespace kobiki
