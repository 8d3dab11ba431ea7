// Readies the output buffer before a menu command's archiver run: the size
// every run starts with, and no text left over from the run before.
#pragma once

#include "archiver/run_archiver.h"
#include "archiver/shared_variables.h"

namespace kobiki {

inline void PrepareOutputBuffer(SharedVariables& vars) {
  vars.BufferSize = kArchiverOutputSize;
  vars.OutputBuffer.clear();
}

}  // namespace kobiki
