// The programs the view command starts, as this system has them.
//
// The two editor names of the menu stand for what a Linux desktop offers:
// "NOTEPAD.EXE", the system's plain text editor, is the desktop's default
// application for text/plain (whatever the entry's extension), and the
// outside editor "A:\HE\Hidemaru.exe" is the user's own editor in a
// terminal, Debian's way (sensible-editor honours VISUAL and EDITOR).
#pragma once

#include <string>
#include <vector>

#include "archiver/ports.h"

namespace kobiki {

class LinuxProgramStarter : public ProgramStarter {
 public:
  bool Start(const std::string& program, const std::string& filePath, std::string* error) override;
};

// The command that opens `filePath` in the desktop's default application
// for plain text: gio launch <desktop file> <file>. False, with the reason,
// when the desktop names none or its desktop file cannot be found.
bool PlainTextEditorCommand(const std::string& filePath, std::vector<std::string>* argv,
                            std::string* error);

// x-terminal-emulator -e sensible-editor <file>
std::vector<std::string> OutsideEditorCommand(const std::string& filePath);

}  // namespace kobiki
