#include "commands/command_lines.h"

#include "lha/command_line.h"
#include "text/path_pieces.h"

namespace kobiki {

std::string FolderTextOf(std::string_view path) {
  return StripTrailingBackslash(DirectoryOf(path));
}

std::string ExtractEntryCommand(std::string_view archive, std::string_view folderText,
                                std::string_view entry) {
  return "x -c " + lha::QuoteWord(archive) + " " + lha::QuoteFolder(folderText) + " " +
         lha::QuoteWord(entry);
}

std::string ExtractAllCommand(std::string_view archive, std::string_view folderText) {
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

}  // namespace kobiki
