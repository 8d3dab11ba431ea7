// Reading entries in a text editor: double-click on List1 ("NOTEPAD.EXE ")
// and the menu item READ ("A:\HE\Hidemaru.exe ").
#pragma once

#include <string>

#include "archiver/ports.h"

namespace kobiki {

inline constexpr char kNotepadPrefix[] = "NOTEPAD.EXE ";
inline constexpr char kOutsideEditorPrefix[] = "A:\\HE\\Hidemaru.exe ";

// Extracts the entry of every selected row into the temporary folder (the
// folder of ReadmePath), which also becomes the current folder, and starts
// the editor named by `editorPrefix` on each file extracted, without
// waiting for it. A failed extraction gets "err" and no editor.
void ViewSelected(Window& window, const std::string& editorPrefix);

}  // namespace kobiki
