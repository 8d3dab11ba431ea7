// The real engine behind the Archiver port.
#pragma once

#include "archiver/ports.h"

namespace kobiki {

class EngineArchiver : public Archiver {
 public:
  int32_t Unlha(uintptr_t window, const std::string& commandLine, char* output,
                int32_t size) override;
  int32_t OutputSize() override;
  int32_t SetCursorMode(int32_t mode) override;
};

}  // namespace kobiki
