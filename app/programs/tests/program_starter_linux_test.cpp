/*
 * Tests the program starter against a fake desktop in a temporary folder: fake xdg-mime, gio and
 * x-terminal-emulator scripts record their arguments, and the checks compare those records or the
 * failure reason. Further tests drive FindDesktopFile, StartDetached and RunForOutput directly
 * with scripts written into the fake bin folder.
 */
#include "app/programs/program_starter_linux.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>

#include "app/programs/child_process.h"
#include "app/programs/desktop_file.h"
#include "commands/tests/fake_desktop.h"
#include "commands/tests/test_support.h"

namespace kobiki {
namespace {

using testing::FakeDesktop;
using testing::TempFolder;
using testing::WriteFile;
using testing::WriteScript;

// A PATH holding only fake xdg-mime, gio and x-terminal-emulator, each
// recording its arguments one per line.
class ProgramStarterTest : public ::testing::Test {
 protected:
  void SetDefaultApplication(const std::string& id) { desktop.SetDefaultApplication(id); }
  // The arguments of the one run of `program`; empty when it did not run.
  std::string Recorded(const std::string& program) {
    const std::vector<std::string> runs = desktop.Runs(program, 1);
    return runs.empty() ? "" : runs.back();
  }

  TempFolder temp;
  FakeDesktop desktop{temp.path(), FakeDesktop::SystemPath::kHidden};
  std::string bin = desktop.bin().string();
  LinuxProgramStarter starter;
};

TEST_F(ProgramStarterTest, NotepadIsTheDesktopsPlainTextApplicationThroughGio) {
  std::string error;
  // A path holding a space and an .EXE extension must still reach gio as one unchanged argument.
  ASSERT_TRUE(starter.Start("NOTEPAD.EXE", "/tmp/x/a b.EXE", &error)) << error;
  EXPECT_EQ(Recorded("gio"),
            "launch\n" + (temp / "data/applications/fake-editor.desktop") + "\n/tmp/x/a b.EXE\n");
}

TEST_F(ProgramStarterTest, TheOutsideEditorIsSensibleEditorInATerminal) {
  std::string error;
  ASSERT_TRUE(starter.Start("A:\\HE\\Hidemaru.exe", "/tmp/x/README.TXT", &error)) << error;
  EXPECT_EQ(Recorded("x-terminal-emulator"), "-e\nsensible-editor\n/tmp/x/README.TXT\n");
}

TEST_F(ProgramStarterTest, FailuresGiveTheirReason) {
  struct Case {
    std::string program, defaultApplication, missingProgram, reasonHolds;
  };
  // Each case names the menu program, the default application to report, a program to hide from
  // PATH, and text the reason must hold.
  const Case cases[] = {
      {"A:\\HE\\Hidemaru.exe", "fake-editor.desktop", "x-terminal-emulator", "x-terminal-emulator"},
      {"NOTEPAD.EXE", "fake-editor.desktop", "xdg-mime", "xdg-mime"},
      {"NOTEPAD.EXE", "", "", "no application for plain text"},
      {"NOTEPAD.EXE", "gone.desktop", "", "gone.desktop"},
      {"NOTEPAD.EXE", "fake-editor.desktop", "gio", "gio"},
  };
  for (const Case& c : cases) {
    // The empty default ID of the third case is meant to reach the "no application for plain text"
    // reason.
    SetDefaultApplication(c.defaultApplication);
    std::string moved;
    if (!c.missingProgram.empty()) {
      moved = bin + "/" + c.missingProgram;
      // Renaming takes the program off PATH for this case only, so FindProgram fails and the
      // reason names it.
      std::filesystem::rename(moved, moved + ".away");
    }
    std::string error;
    EXPECT_FALSE(starter.Start(c.program, "/tmp/x/README.TXT", &error)) << c.reasonHolds;
    EXPECT_NE(error.find(c.reasonHolds), std::string::npos) << error;
    // Restored before the next case, which may need that program again.
    if (!moved.empty()) std::filesystem::rename(moved + ".away", moved);
  }
}

TEST_F(ProgramStarterTest, GiosOwnReasonIsPassedOnWhenItCannotLaunch) {
  // Two lines go to the error output; only the last one is to become the reason, as LastLineOf
  // keeps it.
  WriteScript(bin + "/gio",
              "echo 'warming up' >&2\n"
              "echo 'gio: Unable to find terminal required for application' >&2\nexit 2\n");
  std::string error;
  EXPECT_FALSE(starter.Start("NOTEPAD.EXE", "/tmp/x/README.TXT", &error));
  EXPECT_EQ(error, "gio: Unable to find terminal required for application");
}

TEST_F(ProgramStarterTest, TheLauncherIsWaitedForButNotWhatItLaunched) {
  // The launched application keeps gio's error output open and runs on.
  WriteScript(bin + "/gio", "/bin/sleep 8 &\nexit 0\n");
  std::string error;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(starter.Start("NOTEPAD.EXE", "/tmp/x/README.TXT", &error)) << error;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(ProgramStarterTest, ADesktopIdsDashesMayStandForSubfolders) {
  WriteFile(temp / "data/applications/kde/kate.desktop", "[Desktop Entry]\n");
  // "kde-kate.desktop" is not found as it stands, so the form kde/kate.desktop is tried and found.
  EXPECT_EQ(FindDesktopFile("kde-kate.desktop"), temp / "data/applications/kde/kate.desktop");
  EXPECT_EQ(FindDesktopFile("fake-editor.desktop"), temp / "data/applications/fake-editor.desktop");
  EXPECT_EQ(FindDesktopFile("nothing.desktop"), "");
  // Refused for its slash, even though it is only two folders up.
  EXPECT_EQ(FindDesktopFile("../x.desktop"), "");
}

TEST_F(ProgramStarterTest, AProgramThatCannotBeExecutedIsReportedNotCrashed) {
  // Executable and named like a program, but exec cannot run it, so the failure must come back as
  // a reason through the report pipe.
  WriteFile(bin + "/broken",
            "\x7f"
            "ELF not really");
  ::chmod((bin + "/broken").c_str(), 0755);
  std::string error;
  EXPECT_FALSE(StartDetached({"broken", "x"}, &error));
  EXPECT_NE(error.find("broken"), std::string::npos) << error;

  std::string output;
  EXPECT_FALSE(RunForOutput({"broken"}, 5, &output, &error));
  EXPECT_NE(error.find("broken"), std::string::npos) << error;
}

TEST_F(ProgramStarterTest, RunForOutputGivesUpOnAProgramThatHangs) {
  // exec makes sleep the child itself, so the SIGKILL after the timeout ends it and the pipe
  // closes.
  WriteScript(bin + "/hang", "exec /bin/sleep 30\n");
  std::string output, error;
  const auto start = std::chrono::steady_clock::now();
  // With a one-second limit, ReadAll gives up long before the thirty seconds of sleep.
  EXPECT_FALSE(RunForOutput({"hang"}, 1, &output, &error));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_NE(error.find("did not answer"), std::string::npos) << error;
}

}  // namespace
}  // namespace kobiki
