#include "app/engine_archiver.h"

#include "lha/unlha.h"

namespace kobiki {

int32_t EngineArchiver::Unlha(uintptr_t window, const std::string& commandLine, char* output,
                              int32_t size) {
  return ::Unlha(window, commandLine.c_str(), output, size);
}

int32_t EngineArchiver::OutputSize() { return ::UnlhaOutputSize(); }

int32_t EngineArchiver::SetCursorMode(int32_t mode) { return ::UnlhaSetCursorMode(mode); }

}  // namespace kobiki
