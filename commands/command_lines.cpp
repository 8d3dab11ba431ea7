/*
 * Builds the archiver command lines as single strings, passing every archive, file and entry
 * through lha::QuoteWord and every target folder through lha::QuoteFolder, with single blanks
 * between the pieces.
 */
#include "commands/command_lines.h"

#include "lha/command_line.h"
#include "text/path_pieces.h"

namespace kobiki {
namespace {

// Each word brings its own leading blank, so an empty list adds nothing and the line ends at the
// archive.
std::string QuotedWords(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += " " + lha::QuoteWord(word);
  return text;
}

}  // namespace

std::string FolderTextOf(std::string_view path) {
  return StripTrailingBackslash(DirectoryOf(path));
}

std::string ExtractEntryCommand(std::string_view archive, std::string_view folderText,
                                std::string_view entry) {
  return "x -c " + lha::QuoteWord(archive) + " " + lha::QuoteFolder(folderText) + " " +
         lha::QuoteWord(entry);
}

std::string ExtractAllCommand(std::string_view archive, std::string_view folderText) {
  // The *.* goes in unquoted, after the folder, as the entry to extract.
  return "x -c " + lha::QuoteWord(archive) + " " + lha::QuoteFolder(folderText) + " *.*";
}

std::string DeleteEntryCommand(std::string_view archive, std::string_view folderText,
                               std::string_view entry) {
  return "d " + lha::QuoteWord(archive) + " " + lha::QuoteFolder(folderText) + " " +
         lha::QuoteWord(entry);
}

std::string AddFileCommand(std::string_view archive, std::string_view file) {
  return "a " + lha::QuoteWord(archive) + " " + lha::QuoteWord(file);
}

// All the files go into one run, unlike AddFileCommand, which takes one file per run.
std::string AddFilesCommand(std::string_view archive, const std::vector<std::string>& files) {
  return "a " + lha::QuoteWord(archive) + QuotedWords(files);
}

std::string ExtractEntriesCommand(std::string_view archive, std::string_view folderText,
                                  const std::vector<std::string>& entries) {
  return "x -c " + lha::QuoteWord(archive) + " " + lha::QuoteFolder(folderText) +
         QuotedWords(entries);
}

}  // namespace kobiki
