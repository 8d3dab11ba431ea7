#include "archiver/run_archiver.h"

namespace kobiki {

int32_t RunArchiver(Window& window, const std::string& commandLine) {
  SharedVariables& vars = window.vars;
  if (vars.BufferSize <= 0) return window.Engine.Unlha(window.handle, commandLine, nullptr, 0);

  // The engine writes straight into OutputBuffer; listings run to megabytes.
  std::string& output = vars.OutputBuffer;
  output.assign(static_cast<std::size_t>(vars.BufferSize), '\0');
  const int32_t result =
      window.Engine.Unlha(window.handle, commandLine, output.data(), vars.BufferSize);
  // Whatever the engine did, the text ends at the first NUL or at the
  // buffer's end, so nothing beyond the output is ever read.
  const std::size_t nul = output.find('\0');
  if (nul != std::string::npos) output.resize(nul);
  return result;
}

}  // namespace kobiki
