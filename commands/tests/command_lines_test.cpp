/*
 * Checks the exact text of the archiver command lines. Each is the verb, the archive, a folder
 * word ending in a slash, then the entry or file, and any word that needs it is quoted.
 */
#include "commands/command_lines.h"

#include <gtest/gtest.h>

namespace kobiki {
namespace {

TEST(CommandLines, OneOfEachCommandWithSlashPaths) {
  EXPECT_EQ(ExtractEntryCommand("/arc/TOOLS.LZH", "/work", "README.TXT"),
            "x -c /arc/TOOLS.LZH /work/ README.TXT");
  // Extracting everything names the entries as *.*.
  EXPECT_EQ(ExtractAllCommand("/arc/TOOLS.LZH", "/work"), "x -c /arc/TOOLS.LZH /work/ *.*");
  EXPECT_EQ(DeleteEntryCommand("/arc/TOOLS.LZH", "/arc", "README.TXT"),
            "d /arc/TOOLS.LZH /arc/ README.TXT");
  EXPECT_EQ(AddFileCommand("/arc/NEW.LZH", "/docs/A.TXT"), "a /arc/NEW.LZH /docs/A.TXT");
}

TEST(CommandLines, AFolderAtTheRootIsALoneSlash) {
  EXPECT_EQ(ExtractEntryCommand("/arc/T.LZH", "", "A.TXT"), "x -c /arc/T.LZH / A.TXT");
  EXPECT_EQ(ExtractAllCommand("/arc/T.LZH", ""), "x -c /arc/T.LZH / *.*");
}

TEST(CommandLines, PathsAndNamesThatNeedItAreQuoted) {
  EXPECT_EQ(ExtractAllCommand("/home/me/My Archives/a.lzh", "/home/me/My Files"),
            "x -c \"/home/me/My Archives/a.lzh\" \"/home/me/My Files/\" *.*");
  EXPECT_EQ(ExtractEntryCommand("/a.lzh", "/w", "a b.txt"), "x -c /a.lzh /w/ \"a b.txt\"");
  // A quote inside a quoted word is doubled.
  EXPECT_EQ(DeleteEntryCommand("/a.lzh", "/w", "say \"hi\".txt"),
            "d /a.lzh /w/ \"say \"\"hi\"\".txt\"");
  // A name that starts with a dash is quoted as well.
  EXPECT_EQ(DeleteEntryCommand("/a.lzh", "/w", "-c"), "d /a.lzh /w/ \"-c\"");
  EXPECT_EQ(AddFileCommand("/arc/new.lzh", "a b.txt"), "a /arc/new.lzh \"a b.txt\"");
}

TEST(CommandLines, EmptyWordsStayWords) {
  // No archive open: the engine sees an empty archive word and fails.
  EXPECT_EQ(ExtractAllCommand("", "/work"), "x -c \"\" /work/ *.*");
  // An empty name must not turn into "every entry".
  EXPECT_EQ(ExtractEntryCommand("/a.lzh", "/w", ""), "x -c /a.lzh /w/ \"\"");
  EXPECT_EQ(AddFileCommand("/arc/new.lzh", ""), "a /arc/new.lzh \"\"");
}

// FolderTextOf drops the last component and the slash before it, so a file at the root gives empty
// text, which the commands turn into a lone slash.
TEST(CommandLines, FolderTextOfAPath) {
  EXPECT_EQ(FolderTextOf("/work/X.TXT"), "/work");
  EXPECT_EQ(FolderTextOf("/X.TXT"), "");
  EXPECT_EQ(FolderTextOf("/work/sub/"), "/work/sub");
  EXPECT_EQ(FolderTextOf(""), "");
}

}  // namespace
}  // namespace kobiki
