// What the program does once, before its window is first shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "archiver/ports.h"

namespace kobiki {

// The world start-up reads and the one widget it writes.
struct StartUpContext {
  // The program's arguments, each one word ("My Archives/old.lzh" stays whole).
  std::vector<std::string> arguments;
  // Reads an environment variable; null when it is not set.
  std::function<const char*(const char*)> environment;
  // Sets the text of Label1.
  std::function<void(const std::string&)> setHeaderText;
};

// The first argument that opens the file after it as an archive, whatever
// its name.
inline constexpr char kOpenOption[] = "--open";

// Fills ReadmePath, sets the engine's cursor mode, writes the header, then
// acts on the arguments: none, nothing more; "--open" and one file, that
// file is opened and listed ("--open" alone: nothing more; with more files:
// "err"); one that names an LHA archive (".LZH", ".LHA" or ".LZS" in any
// case), it is opened and listed; any other one to 20 words, they are files
// to add to an archive the user picks. More than 20 arguments are refused
// with "err" rather than cut short.
void StartUp(Window& window, const StartUpContext& context);

// The temporary folder's readme path: TMP, else TMPDIR, else /tmp,
// followed by "/readme.txt".
std::string ReadmePathFrom(const std::function<const char*(const char*)>& environment);

}  // namespace kobiki
