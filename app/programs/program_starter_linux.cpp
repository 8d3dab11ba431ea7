/*
 * Maps the two editor names of the menu, and any other program, to a command line and starts it.
 * The NOTEPAD.EXE path asks xdg-mime for the default text/plain desktop file ID, finds its desktop
 * file, and waits for gio to launch it. The outside editor and other programs are started
 * detached.
 */
#include "app/programs/program_starter_linux.h"

#include "app/programs/child_process.h"
#include "app/programs/desktop_file.h"

namespace kobiki {
namespace {

// Compared exactly, case included, with the program Start is given.
constexpr char kNotepad[] = "NOTEPAD.EXE";
constexpr char kOutsideEditor[] = "A:\\HE\\Hidemaru.exe";
constexpr char kPlainText[] = "text/plain";
constexpr int kQueryTimeoutSeconds = 10;
constexpr int kLaunchTimeoutSeconds = 10;

std::string FirstLine(const std::string& text) {
  // Without a line break, find_first_of gives npos and substr keeps the whole text.
  const std::size_t end = text.find_first_of("\r\n");
  return text.substr(0, end);
}

}  // namespace

bool PlainTextEditorCommand(const std::string& filePath, std::vector<std::string>* argv,
                            std::string* error) {
  std::string answer;
  // xdg-mime prints the desktop file ID, such as "vim.desktop", followed by a newline.
  if (!RunForOutput({"xdg-mime", "query", "default", kPlainText}, kQueryTimeoutSeconds, &answer,
                    error)) {
    return false;
  }
  const std::string id = FirstLine(answer);
  if (id.empty()) {
    *error = "the desktop names no application for plain text";
    return false;
  }
  const std::string desktopFile = FindDesktopFile(id);
  if (desktopFile.empty()) {
    *error = "cannot find the desktop file " + id;
    return false;
  }
  *argv = {"gio", "launch", desktopFile, filePath};
  return true;
}

std::vector<std::string> OutsideEditorCommand(const std::string& filePath) {
  return {"x-terminal-emulator", "-e", "sensible-editor", filePath};
}

bool LinuxProgramStarter::Start(const std::string& program, const std::string& filePath,
                                std::string* error) {
  std::string reason;
  std::vector<std::string> argv;
  bool started = false;
  // Each of these steps fills `reason` when it fails, so the first failure's reason is the one
  // passed on.
  if (program == kNotepad) {
    // gio hands the file to the application and ends, saying why when the
    // application cannot be launched, so it is waited for.
    started = PlainTextEditorCommand(filePath, &argv, &reason) &&
              RunLauncher(argv, kLaunchTimeoutSeconds, &reason);
  } else if (program == kOutsideEditor) {
    // The terminal lives as long as the editor in it: not waited for.
    started = StartDetached(OutsideEditorCommand(filePath), &reason);
  } else {
    // Any other program is looked up on PATH and given the file as its only argument.
    started = StartDetached({program, filePath}, &reason);
  }
  // `error` may be null; it is only written when starting failed.
  if (!started && error) *error = reason;
  return started;
}

}  // namespace kobiki
