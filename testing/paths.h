// Where a test finds what lies outside it: the shared archive corpus
// beside the project, the build folder with kobiki-lha and kobiki, and the
// sources. Absolute, so no test depends on the folder it runs from.
#pragma once

#include <string>

namespace kobiki::testing {

std::string CorpusPath(const std::string& relative);  // in the shared archive corpus
std::string BuildPath(const std::string& relative);   // in the build folder
std::string SourcePath(const std::string& relative);  // in the source tree

}  // namespace kobiki::testing
