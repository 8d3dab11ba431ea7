// The few things of the window that the listing and the commands touch.
//
// The Qt window implements each of them; tests hand in fakes, so the
// commands and the parser run without a display.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "archiver/shared_variables.h"

namespace kobiki {

// One row of List1: the fixed-width text the user sees, and what it stands for.
struct ListRow {
  std::string text;                      // the 59-column row (UTF-8)
  std::optional<std::string> entryPath;  // listed path of the entry, when the listing gave one
  bool isTotals = false;                 // the listing's totals row names no entry
};

class ListBox {
 public:
  virtual ~ListBox() = default;
  virtual int RowCount() const = 0;
  virtual const ListRow& Row(int index) const = 0;
  virtual bool IsSelected(int index) const = 0;
  virtual void AddRow(ListRow row) = 0;
  virtual void RemoveRow(int index) = 0;

  // Many rows at once, for listings of 100,000 entries; a widget can then
  // announce them in one go. Same effect as AddRow for each, in order.
  virtual void AddRows(std::vector<ListRow> rows) {
    for (ListRow& row : rows) AddRow(std::move(row));
  }
  // Every row removed; same effect as RemoveRow from the last row to the first.
  virtual void Clear() {
    for (int i = RowCount() - 1; i >= 0; --i) RemoveRow(i);
  }
};

// Settings persist on the one dialog from use to use; commands set the
// ones they need and inherit the rest.
class CommonDialog {
 public:
  static constexpr int kCancelled = 32755;
  static constexpr int kFlagOverwritePrompt = 2;
  static constexpr int kFlagHideReadOnly = 4;

  virtual ~CommonDialog() = default;

  std::string Filter;      // "description|pattern|description|pattern|"
  int FilterIndex = 0;     // 1 = first pair
  std::string FileName;    // proposal before, the chosen full path after
  std::string InitDir;     // empty = the dialog's own default
  std::string DefaultExt;  // added to a name typed without one
  std::string DialogTitle;
  int Flags = 0;
  bool CancelError = false;  // report cancel as kCancelled

  // Modal. Returns 0 on confirmation (FileName then holds the full path),
  // kCancelled on cancel when CancelError is set, another code otherwise.
  virtual int ShowOpen() = 0;
  virtual int ShowSave() = 0;
};

class MousePointer {
 public:
  static constexpr int kDefault = 0;
  static constexpr int kHourglass = 11;
  virtual ~MousePointer() = default;
  virtual void Set(int pointer) = 0;
};

class MessageBox {
 public:
  virtual ~MessageBox() = default;
  // Modal box with the program's title as caption and an OK button.
  // `detail` (the engine's sentence) may be empty.
  virtual void Show(const std::string& text, const std::string& detail) = 0;
};

class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void SetText(const std::string& text) = 0;
};

class ProgramStarter {
 public:
  virtual ~ProgramStarter() = default;
  // Starts `program` (the editor prefix without its trailing blank, such as
  // "NOTEPAD.EXE") on one file without waiting. On failure returns false
  // and puts the reason into *error.
  virtual bool Start(const std::string& program, const std::string& filePath,
                     std::string* error) = 0;
};

class CurrentFolder {
 public:
  virtual ~CurrentFolder() = default;
  virtual bool ChangeTo(const std::string& folder) = 0;
};

// Where a command shows how far its runs have come, with a way out
// (キャンセル). One Begin and one End frame all the runs of one command,
// so a command of a hundred short runs gets one dialog, not a hundred.
class Progress {
 public:
  virtual ~Progress() = default;
  // A command starts runs that handle about `totalBytes` bytes in all;
  // `doing` says what it does ("解凍しています").
  virtual void Begin(const std::string& doing, uint64_t totalBytes) = 0;
  // Between blocks of a run: bytes the command has handled over all its
  // runs so far, and the entry in hand. Returns false once the user has
  // cancelled; the run then stops.
  virtual bool Update(uint64_t bytesDone, const std::string& entry) = 0;
  // Whether the user has cancelled since Begin: no further run starts.
  virtual bool Cancelled() const = 0;
  virtual void End() = 0;
};

// Shows nothing and is never cancelled: for a Window made without one.
inline Progress& QuietProgress() {
  class Quiet : public Progress {
   public:
    void Begin(const std::string&, uint64_t) override {}
    bool Update(uint64_t, const std::string&) override { return true; }
    bool Cancelled() const override { return false; }
    void End() override {}
  };
  static Quiet quiet;
  return quiet;
}

// The engine's entry points, behind an interface so tests can fake them.
class Archiver {
 public:
  virtual ~Archiver() = default;
  virtual int32_t Unlha(uintptr_t window, const std::string& commandLine, char* output,
                        int32_t size) = 0;
  virtual int32_t OutputSize() = 0;
  virtual int32_t SetCursorMode(int32_t mode) = 0;
  // While set, each run reports to `progress` between its blocks and ends
  // with kUnlhaCancelled when it answers false; null stops the reports.
  // The bytes of every run since it was set add up.
  virtual void ReportTo(Progress* progress) = 0;
};

// Everything a command works on, bundled.
struct Window {
  SharedVariables& vars;
  ListBox& List1;
  CommonDialog& CMDialog1;
  MousePointer& Screen;
  MessageBox& Messages;
  Clipboard& ClipboardText;
  ProgramStarter& Programs;
  CurrentFolder& Folder;
  Archiver& Engine;
  uintptr_t handle = 0;
  Progress& Work = QuietProgress();
};

}  // namespace kobiki
