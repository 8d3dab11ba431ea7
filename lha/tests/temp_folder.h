// A fresh folder per test, removed afterwards; tests run in parallel and
// never depend on the current folder.
#pragma once

#include <string>
#include <vector>

namespace lha::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::string& path() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& bytes);
bool Exists(const std::string& path);  // without following a final symlink

// Every file and symlink below `folder`, as relative paths, sorted.
std::vector<std::string> FilesBelow(const std::string& folder);

}  // namespace lha::testing
