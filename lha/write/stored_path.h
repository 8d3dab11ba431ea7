// How a path given in UTF-8 is stored in a header: Shift-JIS when every
// character has a Shift-JIS form (what Japanese LHA tools expect), UTF-8
// otherwise.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace lha {

inline constexpr std::uint32_t kCodePageShiftJis = 932;
inline constexpr std::uint32_t kCodePageUtf8 = 65001;

struct StoredPath {
  std::string directory;  // each folder followed by 0xFF
  std::string name;       // last component; empty for a folder entry
  std::uint32_t codePage = kCodePageShiftJis;
};

// `path` uses '/' between components and has no empty, "." or ".."
// component. A folder entry keeps every component in `directory`.
// Returns nullopt, with `why` set, when the path cannot be stored.
std::optional<StoredPath> EncodeStoredPath(std::string_view path, bool isFolder, std::string& why);

// A symbolic link is stored as the path "link|target", split into folders
// and a name at every '/' of the whole text, target included.
std::optional<StoredPath> EncodeStoredSymlink(std::string_view linkPath, std::string_view target,
                                              std::string& why);

}  // namespace lha
