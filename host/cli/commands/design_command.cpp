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
  // A desktop menu starts the designer with no file: an untitled page, which Save asks a name for.
  command.add_option("PROJECT", options->project, "the project file (none: an untitled page)");
  return [options](CommandContext& context) { RunDesignCommand(context.Session(), options->project); };
}

}  // namespace host
