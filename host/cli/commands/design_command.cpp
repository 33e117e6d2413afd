#include <memory>

#include "host/cli/command.h"
#include "host/cli/project_operands.h"
#include "host/designer/design_command.h"

namespace host {
namespace {

struct DesignOptions {
  std::string project;
};

}  // namespace

CommandRun SetUpDesignCommand(CLI::App& command) {
  auto options = std::make_shared<DesignOptions>();
  ProjectOperand(command, options->project);
  return [options](CommandContext& context) { RunDesignCommand(context.Session(), options->project); };
}

}  // namespace host
