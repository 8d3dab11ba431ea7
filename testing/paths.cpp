// The folders CMake gives the kit (KOBIKI_CORPUS_DIR, KOBIKI_BINARY_DIR,
// KOBIKI_SOURCE_DIR), set once for every test.
#include "testing/paths.h"

namespace kobiki::testing {

std::string CorpusPath(const std::string& relative) {
  return std::string(KOBIKI_CORPUS_DIR) + "/" + relative;
}
std::string BuildPath(const std::string& relative) {
  return std::string(KOBIKI_BINARY_DIR) + "/" + relative;
}
std::string SourcePath(const std::string& relative) {
  return std::string(KOBIKI_SOURCE_DIR) + "/" + relative;
}

}  // namespace kobiki::testing
