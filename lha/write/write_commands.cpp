/*
 * Turns the parsed "a" and "d" command lines into writer requests. Switches are checked before the
 * writer runs, and an unknown switch ends the command with kUnlhaBadCommand. Otherwise the code
 * from AddToArchive or DeleteFromArchive is returned, and its message is added to `output` on
 * failure.
 */
#include "lha/commands.h"
#include "lha/result.h"
#include "lha/write/change_requests.h"

namespace lha {
namespace {

// The code is returned unchanged so that callers can pass it on directly; on kUnlhaOk the output
// is left untouched.
std::int32_t Report(const ArchiveError& error, std::string& output) {
  if (error.code != kUnlhaOk) output += error.message + "\n";
  return error.code;
}

}  // namespace

std::int32_t RunAdd(const Command& command, std::string& output) {
  AddRequest request;
  // Every switch must name a pack method. When several are given the last one wins, so "-lh5 -lh7"
  // packs with -lh7; with no switch the request keeps its own default method.
  for (const std::string& option : command.switches) {
    const auto method = PackMethodFromSwitch(option);
    if (!method) {
      output += "The switch " + option + " is not known to the command a.\n";
      return kUnlhaBadCommand;
    }
    request.method = *method;
  }
  request.archive = command.archive;
  request.baseFolder = command.baseFolder;
  request.files = command.names;
  // `a arc.lzh src/` packs the base folder's contents, as naming "." does.
  if (request.files.empty() && !request.baseFolder.empty()) request.files = {"."};
  return Report(AddToArchive(request), output);
}

std::int32_t RunDelete(const Command& command, std::string& output) {
  // "d" takes no switches at all, and only the first one given is named in the message.
  if (!command.switches.empty()) {
    output += "The switch " + command.switches.front() + " is not known to the command d.\n";
    return kUnlhaBadCommand;
  }
  return Report(DeleteFromArchive(command.archive, command.names), output);
}

}  // namespace lha
