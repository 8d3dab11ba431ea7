// The archiver command lines of the commands.
//
// Each is built from the same pieces in the same order as the window has
// always built them, with `/` as the separator; every path and name goes
// through the archiver quoting, so blanks, quotes and leading dashes in
// them reach the engine as one word.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kobiki {

// The folder text of `path`: its folder without the closing separator
// ("/work/x.txt" -> "/work", "/x.txt" -> "").
std::string FolderTextOf(std::string_view path);

// x -c <archive> <folder>/ <entry>
std::string ExtractEntryCommand(std::string_view archive, std::string_view folderText,
                                std::string_view entry);

// x -c <archive> <folder>/ *.*
std::string ExtractAllCommand(std::string_view archive, std::string_view folderText);

// d <archive> <folder>/ <entry>
std::string DeleteEntryCommand(std::string_view archive, std::string_view folderText,
                               std::string_view entry);

// a <archive> <file>
std::string AddFileCommand(std::string_view archive, std::string_view file);

// a <archive> <file>...
std::string AddFilesCommand(std::string_view archive, const std::vector<std::string>& files);

// x -c <archive> <folder>/ <entry>...
std::string ExtractEntriesCommand(std::string_view archive, std::string_view folderText,
                                  const std::vector<std::string>& entries);

}  // namespace kobiki
