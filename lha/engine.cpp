/*
 * Runs one command line. It parses the line, looks the command's name up in a fixed table and runs
 * the matching function, which writes into the result's output. Parse failures, unknown names and
 * exceptions that escape a command all become a result code and a line of text, so the caller
 * always gets a RunResult back.
 */
#include "lha/engine.h"

#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "lha/command_line.h"
#include "lha/commands.h"
#include "lha/progress.h"

namespace lha {
namespace {

// Pairs a command name with its function and with how that command's output may be cut.
struct CommandEntry {
  std::string_view name;
  std::int32_t (*run)(const Command&, std::string&);
  Overflow overflow;
};

constexpr CommandEntry kCommands[] = {
    {"l", RunList, Overflow::kWholeLinesOnly}, {"x", RunExtract, Overflow::kCutSilently},
    {"t", RunTest, Overflow::kCutSilently},    {"a", RunAdd, Overflow::kCutSilently},
    {"d", RunDelete, Overflow::kCutSilently},
};

// Compares names exactly, so case matters. Gives nullptr when no entry matches.
const CommandEntry* FindCommand(std::string_view name) {
  for (const CommandEntry& entry : kCommands) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

void Dispatch(std::string_view commandLine, RunResult& run) {
  std::string problem;
  const std::optional<Command> command = ParseCommand(commandLine, problem);
  if (!command) {
    run.output = problem + "\n";
    run.result = kUnlhaBadCommand;
    return;
  }
  const CommandEntry* entry = FindCommand(command->name);
  if (!entry) {
    run.output = "The command \"" + command->name + "\" is not known.\n";
    run.result = kUnlhaBadCommand;
    return;
  }
  // Copied into the result so the caller knows whether the output may be cut only between whole
  // lines.
  run.overflow = entry->overflow;
  run.result = entry->run(*command, run.output);
}

}  // namespace

RunResult RunCommandLine(std::string_view commandLine, const RunOptions& options) {
  RunResult run;
  // Held for the whole run, including the path where an exception is caught.
  const ProgressScope progress(options);
  try {
    Dispatch(commandLine, run);
  } catch (const std::exception& e) {
    // Nothing below is meant to throw; if it does, say so instead of
    // taking the caller (the window) down with it.
    run.output += std::string("Internal error: ") + e.what() + ".\n";
    // Output the command appended before it threw is kept, and the error line is added after it.
    run.result = kUnlhaCorrupt;
  }
  return run;
}

}  // namespace lha
