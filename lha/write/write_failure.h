// A failure while building a new archive. The message is a plain sentence;
// the code is one of the kUnlha* results.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace lha {

class WriteFailure : public std::runtime_error {
 public:
  WriteFailure(std::int32_t code, const std::string& message) : std::runtime_error(message), code_(code) {}
  std::int32_t code() const { return code_; }

 private:
  std::int32_t code_;
};

}  // namespace lha
