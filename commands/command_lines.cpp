#include "commands/command_lines.h"

#include "text/archiver_quoting.h"
#include "text/path_pieces.h"

namespace kobiki {

std::string FolderTextOf(std::string_view path) {
  return StripTrailingBackslash(DirectoryOf(path));
}

std::string ExtractEntryCommand(std::string_view archive, std::string_view folderText,
                                std::string_view entry) {
  return "x -c " + QuoteArchiverWord(archive) + " " + QuoteArchiverFolder(folderText) + " " +
         QuoteArchiverWord(entry);
}

std::string ExtractAllCommand(std::string_view archive, std::string_view folderText) {
  return "x -c " + QuoteArchiverWord(archive) + " " + QuoteArchiverFolder(folderText) + " *.*";
}

std::string DeleteEntryCommand(std::string_view archive, std::string_view folderText,
                               std::string_view entry) {
  return "d " + QuoteArchiverWord(archive) + " " + QuoteArchiverFolder(folderText) + " " +
         QuoteArchiverWord(entry);
}

std::string AddFileCommand(std::string_view archive, std::string_view file) {
  return "a " + QuoteArchiverWord(archive) + " " + QuoteArchiverWord(file);
}

}  // namespace kobiki
