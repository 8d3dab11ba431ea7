/*
 * Tests StartUp against a FakeWindow: each case builds a StartUpRun, which gives StartUp a context
 * whose environment lookup reads a map and whose header callback records the text, then checks
 * what the fake archiver, dialog, message boxes and vars hold afterwards. The cases cover the
 * header and readme path with no arguments, choosing between listing an archive and adding files,
 * the --open option, the limit of twenty arguments, the temporary-folder fallback, and words made
 * absolute once. The last two tests check the header's character count and display columns.
 */
#include "app/start_up.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "app/header_text.h"
#include "archiver/testing/fake_window.h"
#include "lha/format/display_width.h"
#include "text/path_pieces.h"

namespace kobiki {
namespace {

using testing::FakeWindow;

struct StartUpRun {
  FakeWindow w;
  std::string header;
  // TMP defaults to /var/tmp, so tests that leave the environment alone get a known readme path.
  std::map<std::string, std::string> environment{{"TMP", "/var/tmp"}};

  void Run(std::vector<std::string> arguments) {
    StartUpContext context;
    context.arguments = std::move(arguments);
    context.environment = [this](const char* name) -> const char* {
      auto it = environment.find(name);
      // A missing name yields nullptr, which StartUp sees as an unset variable; the returned
      // pointer points into this run's map, which outlives the call.
      return it == environment.end() ? nullptr : it->second.c_str();
    };
    context.setHeaderText = [this](const std::string& text) {
      header = text;
      // Logging "header" lets a test check its order against the archiver's "cursor mode 1" entry.
      w.log.push_back("header");
    };
    StartUp(w.window, context);
  }
  // "list", "add" or "none", by what start-up did with the arguments.
  std::string Action() const {
    // A first command line starting with "l " means start-up listed an archive; otherwise any
    // shown dialog means it went to the add command, and neither means it did nothing.
    if (!w.archiver.commandLines.empty() && w.archiver.commandLines[0].rfind("l ", 0) == 0) {
      return "list";
    }
    if (!w.dialog.shown.empty()) return "add";
    return "none";
  }
};

TEST(StartUpTest, NoArgumentsSetsTheHeaderAndReadmePathAndNothingElse) {
  StartUpRun run;
  run.Run({});
  EXPECT_EQ(run.header, HeaderText());
  EXPECT_EQ(run.w.vars.ReadmePath, "/var/tmp/readme.txt");
  EXPECT_EQ(run.w.archiver.cursorMode, 1);
  // The cursor mode is set before the header is written, and nothing else reaches the log.
  EXPECT_EQ(run.w.log, (testing::EventLog{"cursor mode 1", "header"}));
  EXPECT_EQ(run.w.vars.ArchivePath, "");
  for (const std::string& word : run.w.vars.Words) EXPECT_EQ(word, "");
  EXPECT_TRUE(run.w.list.rows.empty());
}

TEST(StartUpTest, DispatchesByTheArguments) {
  struct Case {
    std::vector<std::string> arguments;
    std::string action;
  };
  // Listing is chosen only for a single argument containing an archive extension in any case, even
  // mid-path as in ".lzh.bak" or ".lzhdir/"; two arguments, or an empty one, always go to adding.
  const Case cases[] = {
      {{"/arc/tools.lzh"}, "list"},
      {{"/arc/TOOLS.LZH"}, "list"},
      {{"/arc/Tools.Lzh"}, "list"},
      {{"/arc/tools.lha"}, "list"},
      {{"/arc/tools.LZS"}, "list"},
      {{"/arc/tools.lzh.bak"}, "list"},  // a plain substring test
      {{"/x.lzhdir/a.txt"}, "list"},
      {{"/home/me/My Archives/old.lzh"}, "list"},  // one argument, one word
      {{"/doc/a.txt"}, "add"},
      {{"/arc/a.lzh", "/arc/b.lzh"}, "add"},  // two words are always files
      {{"/arc/a.lzh", ""}, "add"},
      {{""}, "add"},
  };
  for (const Case& c : cases) {
    StartUpRun run;
    run.Run(c.arguments);
    EXPECT_EQ(run.Action(), c.action) << c.arguments[0];
    for (std::size_t i = 0; i < c.arguments.size(); ++i) {
      // Words[0] is left out: argument i is stored at Words[i + 1], already made absolute.
      EXPECT_EQ(run.w.vars.Words[i + 1], AbsolutePath(c.arguments[i]));
    }
  }
}

TEST(StartUpTest, AnArchiveArgumentIsListedUnderItsAbsolutePath) {
  StartUpRun run;
  run.Run({"sub dir/Old.LZH"});
  const std::string absolute = (std::filesystem::current_path() / "sub dir/Old.LZH").string();
  EXPECT_EQ(run.w.vars.ArchivePath, absolute);
  // The path holds a space, so QuoteWord wraps it in double quotes on the "l" command line.
  EXPECT_EQ(run.w.archiver.commandLines.at(0), "l \"" + absolute + "\"");
  EXPECT_EQ(run.w.vars.Words[1], absolute);
}

TEST(StartUpTest, OpenOptionListsItsFileWhateverItsName) {
  // What a file manager runs: "kobiki --open %f", the file recognised by
  // its content; the name need not hold an archive's extension.
  struct Case {
    std::vector<std::string> arguments;
    std::string archivePath;
    std::vector<std::string> commandLines;
    std::size_t messages;
  };
  const std::string here = std::filesystem::current_path().string();
  // A second "--open" is read as a file name; "--open" alone lists nothing and shows no box; two
  // files after it are refused with one "err" and no listing.
  const Case cases[] = {
      {{"--open", "/home/me/download.bin"},
       "/home/me/download.bin",
       {"l /home/me/download.bin"},
       0},
      {{"--open", "/arc/TOOLS.LZH"}, "/arc/TOOLS.LZH", {"l /arc/TOOLS.LZH"}, 0},
      {{"--open", "rel/a b"}, here + "/rel/a b", {"l \"" + here + "/rel/a b\""}, 0},
      {{"--open", "--open"}, here + "/--open", {"l " + here + "/--open"}, 0},
      {{"--open"}, "", {}, 0},  // started from the menu without a file
      {{"--open", "/arc/a.lzh", "/arc/b.lzh"}, "", {}, 1},
  };
  for (const Case& c : cases) {
    StartUpRun run;
    run.Run(c.arguments);
    EXPECT_EQ(run.w.vars.ArchivePath, c.archivePath) << c.arguments.size();
    EXPECT_EQ(run.w.archiver.commandLines, c.commandLines) << c.archivePath;
    EXPECT_TRUE(run.w.dialog.shown.empty());
    ASSERT_EQ(run.w.messages.shown.size(), c.messages);
    if (c.messages) EXPECT_EQ(run.w.messages.shown[0].first, "err");
    if (c.arguments.size() == 2) EXPECT_EQ(run.w.vars.Words[1], AbsolutePath(c.arguments[1]));
    // Words[2] stays empty in every case, including the refused two-file one.
    EXPECT_EQ(run.w.vars.Words[2], "");
  }
}

TEST(StartUpTest, FilesGoToTheAddCommandWithTheirCount) {
  StartUpRun run;
  // A reply queued for the save dialog, so the add goes ahead; two files then give two command
  // lines, and ArchivePath stays empty.
  run.w.dialog.replies.push_back({0, "/arc/new.lzh"});
  run.Run({"/docs/a.txt", "/docs/b c.txt"});
  ASSERT_EQ(run.w.dialog.shown.size(), 1u);
  EXPECT_EQ(run.w.dialog.shown[0].form, "save");
  EXPECT_EQ(run.w.archiver.commandLines.size(), 2u);
  EXPECT_EQ(run.w.vars.ArchivePath, "");
}

TEST(StartUpTest, MoreThanTwentyArgumentsAreRefusedWholeWithErr) {
  StartUpRun run;
  // Twenty-one arguments are refused before any dialog or engine run; exactly twenty still go to
  // adding.
  run.Run(std::vector<std::string>(21, "/docs/a.txt"));
  ASSERT_EQ(run.w.messages.shown.size(), 1u);
  EXPECT_EQ(run.w.messages.shown[0].first, "err");
  EXPECT_TRUE(run.w.dialog.shown.empty());
  EXPECT_TRUE(run.w.archiver.commandLines.empty());

  StartUpRun twenty;
  twenty.Run(std::vector<std::string>(20, "/docs/a.txt"));
  EXPECT_EQ(twenty.Action(), "add");
}

TEST(StartUpTest, ReadmePathFallsBackToTheSystemsTemporaryFolder) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::string readme;
  };
  // TMP wins over TMPDIR, a trailing slash is kept as given so "/t/" yields a double slash, an
  // empty TMP falls through to TMPDIR, and with neither set /tmp is used.
  const Case cases[] = {
      {{{"TMP", "/t"}, {"TMPDIR", "/d"}}, "/t/readme.txt"},
      {{{"TMP", "/t/"}}, "/t//readme.txt"},
      {{{"TMPDIR", "/d"}}, "/d/readme.txt"},
      {{{"TMP", ""}, {"TMPDIR", "/d"}}, "/d/readme.txt"},
      {{}, "/tmp/readme.txt"},
  };
  for (const Case& c : cases) {
    StartUpRun run;
    run.environment = c.environment;
    run.Run({});
    EXPECT_EQ(run.w.vars.ReadmePath, c.readme);
  }
}

TEST(StartUpTest, WordsAndTheTemporaryFolderAreMadeAbsoluteOnce) {
  // A relative TMP resolved at every view nested tmp/tmp/tmp, since the
  // view itself moves into it; a word ":40:41" reached the file dialog,
  // which reads a leading ':' as a resource path of its own.
  const std::string here = std::filesystem::current_path().string();
  StartUpRun run;
  run.environment = {{"TMP", "tmp"}};
  run.w.dialog.replies.push_back({0, "/arc/new.lzh"});
  run.Run({":40:41", "docs/a.txt", "/abs/b.txt"});
  EXPECT_EQ(run.w.vars.ReadmePath, here + "/tmp/readme.txt");
  EXPECT_EQ(run.w.vars.Words[1], here + "/:40:41");
  EXPECT_EQ(run.w.vars.Words[2], here + "/docs/a.txt");
  EXPECT_EQ(run.w.vars.Words[3], "/abs/b.txt");
  ASSERT_EQ(run.w.dialog.shown.size(), 1u);
  // The save dialog opens in the working folder, with a trailing slash.
  EXPECT_EQ(run.w.dialog.shown[0].initDir, here + "/");
}

TEST(HeaderTextTest, ThirtySixCharactersInFiftySevenColumns) {
  const std::string header = HeaderText();
  EXPECT_EQ(header, "ファイル名   オリジナル   　圧縮後 圧縮率   日付    時間 ");
  std::size_t characters = 0;
  // Steps by each decoded UTF-8 sequence's length, so characters are counted, not bytes.
  for (std::size_t pos = 0; pos < header.size(); pos += lha::DecodeUtf8At(header, pos).length) {
    ++characters;
  }
  EXPECT_EQ(characters, 36u);
  // The gap between 36 characters and 57 columns comes from the wide characters, which take more
  // than one column each.
  EXPECT_EQ(lha::DisplayColumns(header), 57);
}

TEST(HeaderTextTest, SizeTitlesEndWhereTheSizeColumnsEnd) {
  const std::string header = HeaderText();
  // Counts the columns up to and including the title's last character, so each title's right edge
  // can be compared with where its size column ends.
  auto endColumn = [&](const std::string& title) {
    return lha::DisplayColumns(header.substr(0, header.find(title) + title.size()));
  };
  EXPECT_EQ(endColumn("オリジナル"), 23);
  EXPECT_EQ(endColumn("圧縮後"), 34);
  EXPECT_EQ(endColumn("圧縮率"), 41);
}

}  // namespace
}  // namespace kobiki
