#include "archiver/run_archiver.h"

#include <cstring>
#include <vector>

namespace kobiki {

int32_t RunArchiver(Window& window, const std::string& commandLine) {
  SharedVariables& vars = window.vars;
  if (vars.BufferSize <= 0) return window.Engine.Unlha(window.handle, commandLine, nullptr, 0);

  std::vector<char> buffer(static_cast<std::size_t>(vars.BufferSize), '\0');
  const int32_t result =
      window.Engine.Unlha(window.handle, commandLine, buffer.data(), vars.BufferSize);
  // Whatever the engine did, the text ends at the first NUL or at the
  // buffer's end, so nothing beyond the output is ever read.
  const void* nul = std::memchr(buffer.data(), '\0', buffer.size());
  const std::size_t length =
      nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - buffer.data()) : buffer.size();
  vars.OutputBuffer.assign(buffer.data(), length);
  return result;
}

}  // namespace kobiki
