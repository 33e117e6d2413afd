// A command line the program cannot follow: reported in one line that
// points to adorio-host help.
#pragma once

#include <CLI/CLI.hpp>

#include <stdexcept>
#include <string>

namespace host {

struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// CLI11's complaint about the command line, said in the program's words:
// "unknown command X", "wrong number of operands for CMD", "--dpi needs a value".
UsageError FromParseError(const CLI::ParseError& error, const CLI::App& program);

}  // namespace host
