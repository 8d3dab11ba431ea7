// From stored path bytes to the listed path every command uses.
//
// Order matters: 0xFF separators are split first (they never occur inside
// a character), then each piece is decoded, and only then are '\' and '/'
// taken as separators, because a Shift-JIS character's second byte can be
// 0x5C. The listed path is then made safe, exactly as extraction uses it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lha/read/archive_reader.h"

namespace lha {

// Components of a decoded path ('/' between them) made safe: empty, '.'
// and '..' components and a leading drive letter dropped, control
// characters replaced by '?'.
std::vector<std::string> SafeComponents(std::string_view decodedPath);

// Joins components with '/'.
std::string JoinPath(const std::vector<std::string>& components);

// Sets entry.path, lastComponent, isDirectory, isSymlink and symlinkTarget
// from the stored fields.
void DecodeEntryPath(Entry& entry);

}  // namespace lha
