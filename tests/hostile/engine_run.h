// Running the engine on an archive made by a test: in this process through
// Unlha, or as the shell tool in a child process under resource limits.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kobiki::hostile {

// A private folder, removed with everything in it (however deep, links
// not followed) when the test ends.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  // Writes `bytes` to `name` in the folder and returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

struct EngineRun {
  std::int32_t result = 0;
  std::string output;
};

// `commandLine` through Unlha, with a buffer large enough for any output.
EngineRun RunEngine(const std::string& commandLine);

// `text` wrapped as one word of the engine's command grammar.
std::string Word(const std::string& text);

struct ChildLimits {
  std::optional<std::uint64_t> memoryBytes;    // address space, or the sanitizer's allocation cap
  std::optional<std::uint64_t> fileSizeBytes;  // RLIMIT_FSIZE, with SIGXFSZ ignored
};

struct ToolRun {
  int exitStatus = -1;     // -1 when the tool died of a signal
  int signal = 0;
  std::string output;      // stdout and stderr together
  long peakRssKb = 0;      // the child's maximum resident set
};

// kobiki-lha with `arguments`, under `limits`.
ToolRun RunTool(const std::vector<std::string>& arguments, const ChildLimits& limits);

// True when the engine in kobiki-lha runs under AddressSanitizer, whose
// shadow memory rules out address-space limits.
bool ToolIsSanitized();

}  // namespace kobiki::hostile
