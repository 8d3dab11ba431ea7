#include "lha/unlha.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "lha/command_line.h"
#include "lha/engine_commands.h"
#include "lha/output_buffer.h"
#include "lha/write/write_commands.h"

namespace {

thread_local std::int32_t lastOutputSize = 1;
std::int32_t cursorMode = 0;

struct CommandEntry {
  std::string_view name;
  std::int32_t (*run)(const lha::Command&, std::string&);
  lha::Overflow overflow;
};

// One row per command; the archive-writing commands join here.
constexpr CommandEntry kCommands[] = {
    {"l", lha::RunList, lha::Overflow::kWholeLinesOnly},
    {"x", lha::RunExtract, lha::Overflow::kCutSilently},
    {"t", lha::RunTest, lha::Overflow::kCutSilently},
    {"a", lha::RunAdd, lha::Overflow::kCutSilently},
    {"d", lha::RunDelete, lha::Overflow::kCutSilently},
};

const CommandEntry* FindCommand(std::string_view name) {
  for (const CommandEntry& entry : kCommands) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

std::int32_t Run(const char* commandLine, std::string& text, lha::Overflow& overflow) {
  std::string problem;
  const std::optional<lha::Command> command = lha::ParseCommand(commandLine ? commandLine : "", problem);
  if (!command) {
    text = problem + "\n";
    return kUnlhaBadCommand;
  }
  const CommandEntry* entry = FindCommand(command->name);
  if (!entry) {
    text = "The command \"" + command->name + "\" is not known.\n";
    return kUnlhaBadCommand;
  }
  overflow = entry->overflow;
  return entry->run(*command, text);
}

}  // namespace

int32_t Unlha(uintptr_t /*window*/, const char* commandLine, char* output, int32_t size) {
  std::string text;
  lha::Overflow overflow = lha::Overflow::kCutSilently;
  std::int32_t result = kUnlhaBadCommand;
  try {
    result = Run(commandLine, text, overflow);
  } catch (const std::exception& e) {
    // Nothing below is meant to throw; if it does, say so instead of crashing the window.
    text += std::string("Internal error: ") + e.what() + ".\n";
    result = kUnlhaCorrupt;
  }
  lastOutputSize = static_cast<std::int32_t>(std::min<std::size_t>(text.size() + 1, INT32_MAX));
  const bool fitted = lha::WriteOutput(text, output, size, overflow);
  if (!fitted && overflow == lha::Overflow::kWholeLinesOnly) return kUnlhaDidNotFit;
  return result;
}

int32_t UnlhaOutputSize() { return lastOutputSize; }

int32_t UnlhaSetCursorMode(int32_t mode) {
  cursorMode = mode;
  return kUnlhaOk;
}

int32_t UnlhaCursorMode() { return cursorMode; }
