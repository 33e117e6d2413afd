// The program's bash completion, made from its command line as CLI11 holds
// it: every command, operand and option, so that it never misses one.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

namespace host {

std::string BashCompletion(const CLI::App& program);

}  // namespace host
