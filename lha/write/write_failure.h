// A failure while building a new archive. The message is a plain sentence;
// the code is one of the kUnlha* results.
//
// Thrown rather than returned: a failure can start deep inside the encoder,
// a sink or a file read, and unwinding is what carries it into the
// rewrite's cleanup (ArchiveRewrite's destructor discards the temporary
// file), so no path can forget to undo a half-written archive.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace lha {

class WriteFailure : public std::runtime_error {
 public:
  WriteFailure(std::int32_t code, const std::string& message)
      : std::runtime_error(message), code_(code) {}
  std::int32_t code() const { return code_; }

 private:
  std::int32_t code_;
};

}  // namespace lha
