// A command of the command line: its name and summary in the list of
// commands, and the set-up that gives it its operands and options, bound to
// an options struct of its own, and returns what runs it.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <optional>

#include "host/project/extension_library.h"
#include "host/project/host_session.h"
#include "host/system/program_files.h"

namespace host {

// What any command may use once the command line is read.
class CommandContext {
 public:
  CommandContext(const CLI::App& program, ProgramFiles files, std::optional<ExtensionLibrary>& library)
      : program_(program), files_(std::move(files)), library_(library) {}

  // The whole command line, for the usage texts.
  const CLI::App& Program() const { return program_; }
  const ProgramFiles& Files() const { return files_; }
  // The library is loaded on first use and lives as long as the caller's
  // holder, beyond any exception it may have thrown.
  const HostSession& Session();

 private:
  const CLI::App& program_;
  ProgramFiles files_;
  std::optional<ExtensionLibrary>& library_;
  std::optional<HostSession> session_;
};

// Runs the command on what its set-up bound.
using CommandRun = std::function<void(CommandContext&)>;

struct Command {
  const char* name;
  const char* summary;
  CommandRun (*set_up)(CLI::App& command);
};

}  // namespace host
