// Rows and folders the command tests share.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "archiver/ports.h"

namespace kobiki::testing {

// An entry row as the parser makes it: the name cut to 12 columns, the
// rest of the 59 columns, and the listed path kept beside it.
inline ListRow EntryRow(const std::string& listedPath) {
  std::string name = listedPath.substr(listedPath.rfind('/') + 1).substr(0, 12);
  name.resize(12, ' ');
  return {name + "       1,234        567  45.9% 97-03-01 12:34:56", listedPath, false};
}

inline ListRow TotalsRow() {
  return {"   3 files       3,702      1,701  45.9% 97-03-01 12:34:56", std::nullopt, true};
}

// A fresh folder of its own for one test, removed afterwards.
class TemporaryDirectory {
 public:
  TemporaryDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "kobiki-cmd-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TemporaryDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace kobiki::testing
