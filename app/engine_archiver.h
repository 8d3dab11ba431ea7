// The real engine behind the Archiver port.
#pragma once

#include <cstdint>

#include "archiver/ports.h"

namespace kobiki {

// Runs on the calling thread, the window's: a progress set by ReportTo is
// called there between the engine's blocks, so it may let the window paint
// and take a cancel without any other thread touching a widget.
class EngineArchiver : public Archiver {
 public:
  int32_t Unlha(uintptr_t window, const std::string& commandLine, char* output,
                int32_t size) override;
  int32_t OutputSize() override;
  int32_t SetCursorMode(int32_t mode) override;
  void ReportTo(Progress* progress) override;

 private:
  int32_t RunReporting(const std::string& commandLine, char* output, int32_t size);

  Progress* progress_ = nullptr;
  uint64_t bytesBefore_ = 0;  // handled by the earlier runs since ReportTo
  int32_t outputSize_ = -1;   // of the last reporting run; -1: ask the C face
};

}  // namespace kobiki
