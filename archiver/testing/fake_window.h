// Recording fakes of every window port, for tests of the listing and the
// commands without a display. Each fake logs what it was asked to do into
// one shared event list, so tests can check the order of effects
// ("pointer 11", "unlha x -c ...", "message err", ...).
#pragma once

#include <algorithm>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "archiver/ports.h"
#include "lha/result.h"

namespace kobiki::testing {

using EventLog = std::vector<std::string>;

class FakeListBox : public ListBox {
 public:
  std::vector<ListRow> rows;
  std::set<int> selected;

  int RowCount() const override { return static_cast<int>(rows.size()); }
  const ListRow& Row(int index) const override { return rows.at(index); }
  bool IsSelected(int index) const override { return selected.count(index) > 0; }
  void AddRow(ListRow row) override { rows.push_back(std::move(row)); }
  void RemoveRow(int index) override {
    rows.erase(rows.begin() + index);
    std::set<int> moved;
    for (int s : selected) {
      if (s < index) moved.insert(s);
      if (s > index) moved.insert(s - 1);
    }
    selected = moved;
  }
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const ListRow& r : rows) out.push_back(r.text);
    return out;
  }
};

// Answers each Show with the next scripted reply: a code, and for 0 the
// path "chosen" by the user. Records the settings it was shown with.
class FakeCommonDialog : public CommonDialog {
 public:
  struct Reply {
    int code;
    std::string chosenPath;
  };
  struct Shown {
    std::string form;  // "open" or "save"
    std::string filter, fileName, initDir, defaultExt, title;
    int filterIndex, flags;
    bool cancelError;
  };
  explicit FakeCommonDialog(EventLog& log) : log_(log) {}
  std::vector<Reply> replies;
  std::vector<Shown> shown;

  int ShowOpen() override { return Answer("open"); }
  int ShowSave() override { return Answer("save"); }

 private:
  int Answer(const std::string& form) {
    shown.push_back({form, Filter, FileName, InitDir, DefaultExt, DialogTitle, FilterIndex, Flags,
                     CancelError});
    log_.push_back("dialog " + form);
    if (replies.empty()) return kCancelled;
    Reply reply = replies.front();
    replies.erase(replies.begin());
    if (reply.code == 0) FileName = reply.chosenPath;
    return reply.code;
  }
  EventLog& log_;
};

class FakeMousePointer : public MousePointer {
 public:
  explicit FakeMousePointer(EventLog& log) : log_(log) {}
  int current = kDefault;
  void Set(int pointer) override {
    current = pointer;
    log_.push_back("pointer " + std::to_string(pointer));
  }

 private:
  EventLog& log_;
};

class FakeMessageBox : public MessageBox {
 public:
  explicit FakeMessageBox(EventLog& log) : log_(log) {}
  std::vector<std::pair<std::string, std::string>> shown;
  void Show(const std::string& text, const std::string& detail) override {
    shown.emplace_back(text, detail);
    log_.push_back("message " + text);
  }

 private:
  EventLog& log_;
};

class FakeClipboard : public Clipboard {
 public:
  explicit FakeClipboard(EventLog& log) : log_(log) {}
  std::string text;
  void SetText(const std::string& t) override {
    text = t;
    log_.push_back("clipboard");
  }

 private:
  EventLog& log_;
};

class FakeProgramStarter : public ProgramStarter {
 public:
  explicit FakeProgramStarter(EventLog& log) : log_(log) {}
  bool succeed = true;
  std::vector<std::pair<std::string, std::string>> started;
  bool Start(const std::string& program, const std::string& filePath, std::string* error) override {
    started.emplace_back(program, filePath);
    log_.push_back("start " + program + " " + filePath);
    if (!succeed && error) *error = "cannot start " + program;
    return succeed;
  }

 private:
  EventLog& log_;
};

class FakeCurrentFolder : public CurrentFolder {
 public:
  explicit FakeCurrentFolder(EventLog& log) : log_(log) {}
  std::string folder;
  bool succeed = true;
  bool ChangeTo(const std::string& f) override {
    log_.push_back("chdir " + f);
    if (succeed) folder = f;
    return succeed;
  }

 private:
  EventLog& log_;
};

// Records a command's progress in its own list (the shared log keeps the
// window's effects); `beganAt` and `endedAt` give where Begin and End
// stood in the shared log. Cancels from the `cancelAtUpdate`-th Update on
// (counted from 0 over the whole command; -1: never).
class FakeProgress : public Progress {
 public:
  explicit FakeProgress(EventLog& log) : log_(log) {}
  std::vector<std::string> events;  // "begin 解凍しています 3702", "update 1234 README.TXT", "end"
  int cancelAtUpdate = -1;
  std::size_t beganAt = 0, endedAt = 0;

  void Begin(const std::string& doing, uint64_t totalBytes) override {
    events.push_back("begin " + doing + " " + std::to_string(totalBytes));
    beganAt = log_.size();
    updates_ = 0;
    cancelled_ = false;
  }
  bool Update(uint64_t bytesDone, const std::string& entry) override {
    events.push_back("update " + std::to_string(bytesDone) + " " + entry);
    if (updates_++ == cancelAtUpdate) cancelled_ = true;
    return !cancelled_;
  }
  bool Cancelled() const override { return cancelled_; }
  void End() override {
    events.push_back("end");
    endedAt = log_.size();
  }

 private:
  EventLog& log_;
  int updates_ = 0;
  bool cancelled_ = false;
};

// Answers every Unlha call through `respond` (default: success, no output)
// and records the command lines.
class FakeArchiver : public Archiver {
 public:
  struct Answer {
    int32_t result = 0;
    std::string output;
    int32_t wholeSize = 0;  // what OutputSize reports when the output was cut; 0 = output's size
  };
  explicit FakeArchiver(EventLog& log) : log_(log) {}
  std::function<Answer(const std::string& commandLine)> respond = [](const std::string&) {
    return Answer{};
  };
  std::vector<std::string> commandLines;
  std::vector<int32_t> sizes;
  int32_t cursorMode = -1;

  // While a progress is set, each run reports `runBytes` bytes in two
  // halves, naming its command line as the entry; a cancel answered there
  // ends the run as the engine does.
  uint64_t runBytes = 100;

  int32_t Unlha(uintptr_t, const std::string& commandLine, char* output, int32_t size) override {
    commandLines.push_back(commandLine);
    sizes.push_back(size);
    log_.push_back("unlha " + commandLine);
    Answer answer = respond(commandLine);
    if (progress_ && !Report(commandLine)) {
      answer = {kUnlhaCancelled, "Cancelled; nothing of the entry in hand was kept.\n"};
    }
    needed_ =
        answer.wholeSize > 0 ? answer.wholeSize : static_cast<int32_t>(answer.output.size()) + 1;
    if (size > 0 && output) {
      const std::size_t n = std::min<std::size_t>(answer.output.size(), size - 1);
      std::memcpy(output, answer.output.data(), n);
      output[n] = '\0';
    }
    return answer.result;
  }
  int32_t OutputSize() override { return needed_; }
  int32_t SetCursorMode(int32_t mode) override {
    cursorMode = mode;
    log_.push_back("cursor mode " + std::to_string(mode));
    return 0;
  }
  void ReportTo(Progress* progress) override {
    progress_ = progress;
    done_ = 0;
  }

 private:
  bool Report(const std::string& commandLine) {
    for (uint64_t part : {runBytes / 2, runBytes}) {
      if (!progress_->Update(done_ + part, commandLine)) return false;
    }
    done_ += runBytes;
    return true;
  }
  EventLog& log_;
  int32_t needed_ = 0;
  Progress* progress_ = nullptr;
  uint64_t done_ = 0;
};

// All fakes wired into one Window.
struct FakeWindow {
  EventLog log;
  SharedVariables vars;
  FakeListBox list;
  FakeCommonDialog dialog{log};
  FakeMousePointer pointer{log};
  FakeMessageBox messages{log};
  FakeClipboard clipboard{log};
  FakeProgramStarter programs{log};
  FakeCurrentFolder folder{log};
  FakeArchiver archiver{log};
  FakeProgress progress{log};
  Window window{vars,     list,   dialog,   pointer, messages, clipboard,
                programs, folder, archiver, 0,       progress};
};

}  // namespace kobiki::testing
