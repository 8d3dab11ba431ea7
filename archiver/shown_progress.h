// The progress of one command, shown across all its runs.
#pragma once

#include <cstdint>
#include <string>

#include "archiver/ports.h"

namespace kobiki {

// From construction to the end of the scope the command's runs report to
// window.Work, under one Begin and one End, however the scope ends.
// Construct it inside the hourglass's scope, so that the order stays:
// hourglass, progress, runs, progress ends, hourglass ends.
class ShownProgress {
 public:
  ShownProgress(Window& window, const std::string& doing, uint64_t totalBytes) : window_(window) {
    window_.Work.Begin(doing, totalBytes);
    window_.Engine.ReportTo(&window_.Work);
  }
  ~ShownProgress() {
    window_.Engine.ReportTo(nullptr);
    window_.Work.End();
  }
  ShownProgress(const ShownProgress&) = delete;
  ShownProgress& operator=(const ShownProgress&) = delete;

  // Whether the user has cancelled: the command starts no further run.
  bool Cancelled() const { return window_.Work.Cancelled(); }

 private:
  Window& window_;
};

}  // namespace kobiki
