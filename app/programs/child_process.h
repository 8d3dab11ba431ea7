// Starting other programs, without Qt and without a shell, so that no file
// name is ever read as shell syntax.
#pragma once

#include <string>
#include <vector>

namespace kobiki {

// `program` as found on PATH (or itself when it holds a `/`); empty text
// when there is no executable file of that name.
std::string FindProgram(const std::string& program);

// Starts argv[0] with its arguments and returns at once. The program is
// left to itself: it is not our child, so it needs no waiting for and
// outlives us. On failure (not found, cannot be executed) returns false
// and puts the reason into *error.
bool StartDetached(const std::vector<std::string>& argv, std::string* error);

// Runs argv[0], in a session of its own, and waits for it to end, not for
// what it starts: a launcher that hands the file to an application and
// returns. False, with the reason in *error (the last line of its error
// output when it wrote one), when it cannot be started, fails, or does not
// end within `timeoutSeconds`.
bool RunLauncher(const std::vector<std::string>& argv, int timeoutSeconds, std::string* error);

// Runs argv[0] to its end and gives what it wrote on its standard output.
// False, with the reason in *error, when it cannot be started, does not
// end within `timeoutSeconds`, or exits with a non-zero status.
bool RunForOutput(const std::vector<std::string>& argv, int timeoutSeconds, std::string* output,
                  std::string* error);

}  // namespace kobiki
