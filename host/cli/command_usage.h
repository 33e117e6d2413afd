// The usage texts, made from the commands' own operands and options: the
// list of every command, and one command's usage.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace host {

// The program's usage line, each command's synopsis and summary, then the
// program's footer and its own options.
std::string CommandList(const CLI::App& program);

// The command's usage line and summary, then a line for each operand and option.
std::string CommandUsage(const CLI::App& command);

// The list without a topic, else the usage of the command named; an unknown
// one throws UsageError.
std::string HelpText(const CLI::App& program, const std::string& topic);

}  // namespace host
