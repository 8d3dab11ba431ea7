// A fake desktop for the tests that start the user's programs: xdg-mime,
// gio and x-terminal-emulator on PATH, each run of gio and the terminal
// recording its arguments, and the desktop file of a plain-text editor.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "testing/files.h"
#include "testing/scoped_environment.h"

namespace kobiki::testing {

class FakeDesktop {
 public:
  enum class SystemPath {
    kKept,    // the fakes come first on PATH
    kHidden,  // PATH holds the fakes only, so a missing one is missing
  };

  FakeDesktop(std::filesystem::path root, SystemPath systemPath)
      : root_(std::move(root)),
        path_("PATH", SearchPath(bin(), systemPath)),
        dataHome_("XDG_DATA_HOME", (root_ / "data").string()),
        dataDirs_("XDG_DATA_DIRS", (root_ / "none").string()) {
    WriteFile(DesktopFile(), "[Desktop Entry]\nType=Application\nName=Fake\nExec=true %f\n");
    // One file per run, renamed into place once whole.
    const std::string out = root_.string() + "/${0##*/}.$$";
    const std::string record = "printf '%s\\n' \"$@\" > \"" + out + ".tmp\" && /bin/mv \"" + out +
                               ".tmp\" \"" + out + ".args\"\n";
    WriteScript(bin() / "gio", record);
    WriteScript(bin() / "x-terminal-emulator", record);
    SetDefaultApplication("fake-editor.desktop");
  }

  std::filesystem::path bin() const { return root_ / "bin"; }
  std::filesystem::path DesktopFile() const {
    return root_ / "data/applications/fake-editor.desktop";
  }

  // What xdg-mime names as the plain-text application (empty: none).
  void SetDefaultApplication(const std::string& id) {
    WriteScript(bin() / "xdg-mime",
                "[ \"$*\" = 'query default text/plain' ] || exit 1\necho '" + id + "'\n");
  }

  // The arguments of each run of `program`, one per line, sorted, once
  // `runs` of them have ended (or five seconds have passed).
  std::vector<std::string> Runs(const std::string& program, std::size_t runs) const {
    std::vector<std::string> found;
    for (int wait = 0; wait < 500; ++wait) {
      found.clear();
      for (const std::string& name : NamesIn(root_)) {
        if (name.starts_with(program + ".") && name.ends_with(".args"))
          found.push_back(ReadFile(root_ / name));
      }
      if (found.size() >= runs) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::sort(found.begin(), found.end());
    return found;
  }

 private:
  static std::string SearchPath(const std::filesystem::path& bin, SystemPath systemPath) {
    std::string path = bin.string();
    if (systemPath == SystemPath::kHidden) return path;
    const char* now = std::getenv("PATH");
    path += ':';
    path += now ? now : "/usr/bin:/bin";
    return path;
  }

  std::filesystem::path root_;
  ScopedEnvironment path_;
  ScopedEnvironment dataHome_;
  ScopedEnvironment dataDirs_;
};

}  // namespace kobiki::testing
