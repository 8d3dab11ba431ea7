// Every command's runs under one progress, and what キャンセル stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "archiver/testing/fake_window.h"
#include "commands/add_files.h"
#include "commands/delete_entries.h"
#include "commands/extract.h"
#include "commands/tests/test_support.h"
#include "commands/view.h"

namespace kobiki {
namespace {

using testing::EventLog;
using testing::FakeWindow;
using testing::ShowArchive;
using testing::TempFolder;
using testing::Totals;

struct CommandCase {
  std::string name;
  std::function<void(FakeWindow&)> run;
  std::string doing;
};

class ProgressTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ShowArchive(fake, {"A.TXT", "B.TXT", "C.TXT"}, Totals::kShown);
    fake.list.selected = {0, 1, 2};
    fake.dialog.FileName = "/arc/TOOLS.LZH";
    fake.vars.ReadmePath = temp / "readme.txt";
    fake.vars.Words[1] = "/docs/A.TXT";
    fake.vars.Words[2] = "/docs/B.TXT";
    fake.vars.Words[3] = "/docs/C.TXT";
  }
  // The commands of three runs each, with the dialog confirmed.
  std::vector<CommandCase> Commands() {
    auto confirm = [](FakeWindow& f) { f.dialog.replies = {{0, "/work/X.TXT"}}; };
    return {
        {"extract",
         [=](FakeWindow& f) {
           confirm(f);
           ExtractSelected(f.window);
         },
         "解凍しています"},
        {"delete", [](FakeWindow& f) { DeleteSelected(f.window); }, "削除しています"},
        {"view", [](FakeWindow& f) { ViewSelected(f.window, kNotepadPrefix); }, "解凍しています"},
        {"add",
         [=](FakeWindow& f) {
           confirm(f);
           AddFilesToArchive(f.window, 3);
         },
         "書庫に追加しています"},
    };
  }
  std::size_t Runs() const { return fake.archiver.commandLines.size(); }
  std::size_t FirstRunAt() const {
    for (std::size_t i = 0; i < fake.log.size(); ++i)
      if (fake.log[i].starts_with("unlha ")) return i;
    return fake.log.size();
  }

  TempFolder temp;
  FakeWindow fake;
};

TEST_F(ProgressTest, OneProgressFramesAllRunsOfACommandInsideTheHourglass) {
  for (const CommandCase& c : Commands()) {
    SetUp();
    fake.log.clear();
    fake.archiver.commandLines.clear();
    fake.progress.events.clear();
    c.run(fake);
    ASSERT_EQ(Runs(), 3u) << c.name;
    EXPECT_TRUE(fake.progress.events.front().starts_with("begin " + c.doing + " ")) << c.name;
    EXPECT_EQ(fake.progress.events.back(), "end") << c.name;
    EXPECT_EQ(std::count(fake.progress.events.begin(), fake.progress.events.end(), "end"), 1)
        << c.name;
    // The hourglass (where the command shows one) comes first, the runs
    // inside the progress, and the hourglass goes last.
    EXPECT_LE(fake.progress.beganAt, FirstRunAt()) << c.name;
    const bool hourglass = fake.log.front() == "pointer 11" || fake.log[1] == "pointer 11";
    if (hourglass) {
      EXPECT_GT(fake.progress.beganAt, 0u) << c.name;
      EXPECT_EQ(fake.log.back(), "pointer 0") << c.name;
      EXPECT_EQ(fake.progress.endedAt, fake.log.size() - 1) << c.name;
    }
    // Bytes add up over the runs: three runs of 100 each.
    EXPECT_EQ(fake.progress.events[fake.progress.events.size() - 2].substr(0, 11), "update 300 ")
        << c.name;
  }
}

TEST_F(ProgressTest, TheTotalComesFromTheSelectedRowsSizes) {
  fake.list.selected = {0, 2};  // 1,234 bytes each
  fake.dialog.replies = {{0, "/work/X.TXT"}};
  ExtractSelected(fake.window);
  EXPECT_EQ(fake.progress.events.front(), "begin 解凍しています 2468");

  fake.list.selected = {3};  // the totals row names no entry
  fake.dialog.replies = {{0, "/work/X.TXT"}};
  ExtractSelected(fake.window);
  EXPECT_EQ(fake.progress.events.back(), "end");
  EXPECT_EQ(Runs(), 2u);  // none for the totals row

  fake.dialog.replies = {{0, "/work/X.TXT"}};
  ExtractAll(fake.window);
  EXPECT_EQ(fake.progress.events[fake.progress.events.size() - 4], "begin 解凍しています 3702");
}

TEST_F(ProgressTest, AHundredShortRunsShareOneProgress) {
  std::vector<std::string> paths;
  for (int i = 0; i < 100; ++i) paths.push_back("F" + std::to_string(i) + ".TXT");
  ShowArchive(fake, paths, Totals::kShown);
  for (int i = 0; i < 100; ++i) fake.list.selected.insert(i);
  fake.dialog.replies = {{0, "/work/X.TXT"}};
  ExtractSelected(fake.window);
  EXPECT_EQ(Runs(), 100u);
  EXPECT_EQ(std::count_if(fake.progress.events.begin(), fake.progress.events.end(),
                          [](const std::string& e) { return e.starts_with("begin "); }),
            1);
  EXPECT_EQ(fake.progress.events.front(), "begin 解凍しています 123400");
}

// Each run reports twice (updates 2k and 2k + 1 belong to run k), so a
// cancel at update 0 stops the first run, at 2 the second, and at 5 the
// last one just before its end.
TEST_F(ProgressTest, CancelAtTheStartMiddleAndEndStopsTheCommandWithoutErr) {
  struct When {
    int update;
    std::size_t runs;  // runs started, the cancelled one included
  };
  for (const CommandCase& c : Commands()) {
    for (const When when : {When{0, 1}, When{2, 2}, When{5, 3}}) {
      SetUp();
      fake.log.clear();
      fake.archiver.commandLines.clear();
      fake.messages.shown.clear();
      fake.programs.started.clear();
      fake.progress.cancelAtUpdate = when.update;
      c.run(fake);
      EXPECT_EQ(Runs(), when.runs) << c.name << " at " << when.update;
      EXPECT_TRUE(fake.messages.shown.empty()) << c.name << " at " << when.update;
      EXPECT_EQ(fake.progress.events.back(), "end") << c.name;
      if (c.name == "view") {
        // An editor for each entry finished, none for the cancelled one.
        EXPECT_EQ(fake.programs.started.size(), when.runs - 1) << when.update;
      }
      if (c.name == "delete") {
        // Rows whose run finished leave; the cancelled one and later stay.
        EXPECT_EQ(fake.list.rows.size(), 4 - (when.runs - 1)) << when.update;
      }
    }
  }
}

TEST_F(ProgressTest, ACancelledRunIsNotAFailureButOthersStillAre) {
  fake.archiver.respond = [](const std::string& line) {
    return line.ends_with("A.TXT") ? testing::FakeArchiver::Answer{4, "CRC error in A.TXT.\n"}
                                   : testing::FakeArchiver::Answer{};
  };
  fake.progress.cancelAtUpdate = 3;  // the second run
  fake.dialog.replies = {{0, "/work/X.TXT"}};
  ExtractSelected(fake.window);
  EXPECT_EQ(Runs(), 2u);
  ASSERT_EQ(fake.messages.shown.size(), 1u);
  EXPECT_EQ(fake.messages.shown[0].second, "CRC error in A.TXT.");
}

}  // namespace
}  // namespace kobiki
