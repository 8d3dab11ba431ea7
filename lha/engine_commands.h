// The commands behind Unlha, one function each. Each appends its output
// text (UTF-8, lines ending in '\n') and returns a kUnlha* result.
#pragma once

#include <cstdint>
#include <string>

#include "lha/command_line.h"

namespace lha {

std::int32_t RunList(const Command& command, std::string& output);
std::int32_t RunExtract(const Command& command, std::string& output);
std::int32_t RunTest(const Command& command, std::string& output);

}  // namespace lha
