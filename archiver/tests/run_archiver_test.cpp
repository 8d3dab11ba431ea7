/*
 * Tests RunArchiver and the failure-message helpers against a FakeWindow whose fake archiver
 * records every command line and buffer size and answers with a scripted result and output.
 * RunArchiver passes on the command line, the window's BufferSize and its handle. It returns the
 * archiver's result and copies the output into OutputBuffer up to the engine's NUL, with no more
 * than BufferSize minus one characters. EngineSentence picks the last non-empty line, and
 * ShowArchiverFailure shows it as the detail of the "err" message.
 */
#include "archiver/run_archiver.h"

#include <gtest/gtest.h>

#include "archiver/failure_message.h"
#include "archiver/testing/fake_window.h"

namespace kobiki {
namespace {

using testing::FakeArchiver;
using testing::FakeWindow;

TEST(RunArchiverTest, PassesCommandLineSizeAndHandleAndReturnsTheResult) {
  FakeWindow w;
  w.window.handle = 42;
  w.vars.BufferSize = 20000;
  w.archiver.respond = [](const std::string&) { return FakeArchiver::Answer{-7, "out"}; };
  EXPECT_EQ(RunArchiver(w.window, "x -c a.lzh /t/ b.txt"), -7);
  ASSERT_EQ(w.archiver.commandLines.size(), 1u);
  EXPECT_EQ(w.archiver.commandLines[0], "x -c a.lzh /t/ b.txt");
  EXPECT_EQ(w.archiver.sizes[0], 20000);
  EXPECT_EQ(w.vars.OutputBuffer, "out");
}

// The 500 'x' characters left by an earlier run would show after "short" if the text were taken by
// the buffer's length instead of up to the NUL.
TEST(RunArchiverTest, OutputEndsAtTheEnginesNulNotAtWhatAnEarlierRunLeft) {
  FakeWindow w;
  w.vars.BufferSize = 20000;
  w.vars.OutputBuffer = std::string(500, 'x');
  w.archiver.respond = [](const std::string&) { return FakeArchiver::Answer{0, "short"}; };
  RunArchiver(w.window, "l a.lzh");
  EXPECT_EQ(w.vars.OutputBuffer, "short");
}

// A five-byte buffer holds four characters and the NUL, so "abcdefgh" comes back as "abcd".
TEST(RunArchiverTest, OutputLongerThanTheBufferIsCutAtItsEnd) {
  FakeWindow w;
  w.vars.BufferSize = 5;
  w.archiver.respond = [](const std::string&) { return FakeArchiver::Answer{0, "abcdefgh"}; };
  RunArchiver(w.window, "l a.lzh");
  EXPECT_EQ(w.vars.OutputBuffer, "abcd");
}

// A size of zero is passed to the archiver as it stands, and the output it gives is dropped.
TEST(RunArchiverTest, WithoutABufferNoOutputIsAskedForAndTheOldTextStays) {
  FakeWindow w;
  w.vars.BufferSize = 0;
  w.vars.OutputBuffer = "old";
  w.archiver.respond = [](const std::string&) { return FakeArchiver::Answer{3, "lost"}; };
  EXPECT_EQ(RunArchiver(w.window, "a x.lzh f"), 3);
  EXPECT_EQ(w.archiver.sizes[0], 0);
  EXPECT_EQ(w.vars.OutputBuffer, "old");
}

// Carriage returns are stripped along with the line feeds, so "a\r\nb\r\n\r\n" gives "b". A text
// with no non-empty line gives the empty string.
TEST(FailureMessageTest, EngineSentenceIsTheLastNonEmptyLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"title\n----\nNot an LHA archive: x.txt\n", "Not an LHA archive: x.txt"},
      {"one line", "one line"},
      {"a\r\nb\r\n\r\n", "b"},
      {"", ""},
      {"\n\n", ""},
  };
  for (const auto& [output, sentence] : cases)
    EXPECT_EQ(EngineSentence(output), sentence) << output;
}

TEST(FailureMessageTest, ShowsErrWithTheSentenceAsDetail) {
  FakeWindow w;
  w.vars.OutputBuffer = "listing\nCannot open /no/such.lzh\n";
  ShowArchiverFailure(w.window);
  ASSERT_EQ(w.messages.shown.size(), 1u);
  EXPECT_EQ(w.messages.shown[0].first, "err");
  EXPECT_EQ(w.messages.shown[0].second, "Cannot open /no/such.lzh");
}

}  // namespace
}  // namespace kobiki
