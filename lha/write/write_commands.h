// The command lines "a" and "d", as the engine's interpreter hands them on.
#pragma once

#include <cstdint>
#include <string>

#include "lha/command_line.h"

namespace lha {

// a [-lh0|-lh5|-lh6|-lh7] <archive> [<base>/] <files>...
std::int32_t RunAdd(const Command& command, std::string& output);
// d <archive> [<base>/] <names>...   (the base folder is accepted and ignored)
std::int32_t RunDelete(const Command& command, std::string& output);

}  // namespace lha
