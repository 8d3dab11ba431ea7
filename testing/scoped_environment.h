// An environment variable set for one test and put back afterwards, for
// tests of code that reads the environment (PATH, XDG_DATA_HOME, TZ).
// A program the test starts gets its variables through Program instead.
#pragma once

#include <optional>
#include <string>

namespace kobiki::testing {

class ScopedEnvironment {
 public:
  // Sets `name` to `value`, or removes it when `value` is nullopt.
  ScopedEnvironment(std::string name, const std::optional<std::string>& value);
  ~ScopedEnvironment();
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace kobiki::testing
