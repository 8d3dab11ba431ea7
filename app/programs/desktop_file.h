// Finding an application's desktop file from its desktop file ID, the way
// the desktop finds it: in the user's data folder first, then in the
// system's.
#pragma once

#include <string>

namespace kobiki {

// The path of the desktop file with ID `id` (such as "vim.desktop"), or
// empty text when there is none. Searches $XDG_DATA_HOME/applications
// (default ~/.local/share) and then each of $XDG_DATA_DIRS/applications
// (default /usr/local/share:/usr/share); an ID "a-b.desktop" may also
// live at a/b.desktop.
std::string FindDesktopFile(const std::string& id);

}  // namespace kobiki
