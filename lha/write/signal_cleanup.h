// While a temporary archive exists, a signal that ends the process must
// not leave it behind: the guard removes the file and then lets the
// signal take its former course. It also turns SIGXFSZ into a plain write
// error (EFBIG), so a file-size limit is a failure we can clean up after.
#pragma once

#include <string>

namespace lha {

class SignalCleanup {
 public:
  explicit SignalCleanup(const std::string& path);
  ~SignalCleanup();
  SignalCleanup(const SignalCleanup&) = delete;
  SignalCleanup& operator=(const SignalCleanup&) = delete;

 private:
  bool installed_ = false;
};

}  // namespace lha
