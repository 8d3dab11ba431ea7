// The commands behind the engine's command line, one function each, read
// from the dispatch table in engine.cpp. Each appends its output text
// (UTF-8, lines ending in '\n') and returns a kUnlha* result.
#pragma once

#include <cstdint>
#include <string>

#include "lha/command_line.h"

namespace lha {

// l <archive>
std::int32_t RunList(const Command& command, std::string& output);
// x [-c] <archive> [<base>/] [<names>...]
std::int32_t RunExtract(const Command& command, std::string& output);
// t <archive> [<names>...]
std::int32_t RunTest(const Command& command, std::string& output);
// a [-lh0|-lh5|-lh6|-lh7] <archive> [<base>/] <files>...
std::int32_t RunAdd(const Command& command, std::string& output);
// d <archive> [<base>/] <names>...   (the base folder is accepted and ignored)
std::int32_t RunDelete(const Command& command, std::string& output);

}  // namespace lha
