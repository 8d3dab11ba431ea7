// The output buffer the menu commands hand to their archiver runs.
#pragma once

#include "archiver/shared_variables.h"

namespace kobiki {

inline constexpr int kCommandBufferSize = 20000;

inline void PrepareOutputBuffer(SharedVariables& vars) {
  vars.BufferSize = kCommandBufferSize;
  vars.OutputBuffer.clear();
}

}  // namespace kobiki
