// The wait cursor over a piece of work.
#pragma once

#include "archiver/ports.h"

namespace kobiki {

// Shows the hourglass from construction until the end of the scope, however
// it ends: an early return or an exception cannot leave the window waiting.
// A message box shown inside the scope therefore shows under the hourglass;
// to show one without it, end the scope first.
class Hourglass {
 public:
  explicit Hourglass(MousePointer& screen) : screen_(screen) {
    screen_.Set(MousePointer::kHourglass);
  }
  ~Hourglass() { screen_.Set(MousePointer::kDefault); }
  Hourglass(const Hourglass&) = delete;
  Hourglass& operator=(const Hourglass&) = delete;

 private:
  MousePointer& screen_;
};

}  // namespace kobiki
