// The engine's two changes to an archive, "a" and "d". Each builds a
// complete new archive beside the old one and swaps it in, so a failure
// leaves the archive exactly as it was.
#pragma once

#include <string>
#include <vector>

#include "lha/encode/pack_method.h"
#include "lha/read/archive_reader.h"

namespace lha {

struct AddRequest {
  PackMethod method = PackMethod::kLh5;
  std::string archive;
  std::string baseFolder;  // empty: files are stored under their own names
  std::vector<std::string> files;
};

// Creates the archive or adds to it. An entry with the same stored path
// is replaced where it stands; the other entries keep their order and
// their bytes. Returns code 0 on success.
ArchiveError AddToArchive(const AddRequest& request);

// Removes the entries that the names select (the matching rules of "x").
// No name, or a name that selects nothing, is an error and changes
// nothing.
ArchiveError DeleteFromArchive(const std::string& archive, const std::vector<std::string>& names);

}  // namespace lha
