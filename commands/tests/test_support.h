// Rows, windows and folders the command tests share.
#pragma once

#include <string>
#include <vector>

#include "archiver/ports.h"
#include "archiver/testing/fake_window.h"
#include "testing/files.h"
#include "testing/temp_folder.h"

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

enum class Totals { kShown, kNone };

// The window with the archive /arc/TOOLS.LZH open: a row for each listed
// path, in order, then the totals row when it is shown.
inline void ShowArchive(FakeWindow& fake, const std::vector<std::string>& listedPaths,
                        Totals totals) {
  fake.vars.ArchivePath = "/arc/TOOLS.LZH";
  fake.list.rows.clear();
  for (const std::string& path : listedPaths) fake.list.rows.push_back(EntryRow(path));
  if (totals == Totals::kShown) fake.list.rows.push_back(TotalsRow());
}

}  // namespace kobiki::testing
