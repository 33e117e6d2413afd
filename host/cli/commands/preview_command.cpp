#include <memory>

#include "host/cli/command.h"
#include "host/cli/project_operands.h"
#include "host/cli/value_checks.h"
#include "host/designer/preview_command.h"

namespace host {
namespace {

struct PreviewOptions {
  std::string project;
  std::string picture;
  int dpi = 96;
};

}  // namespace

CommandRun SetUpPreviewCommand(CLI::App& command) {
  auto options = std::make_shared<PreviewOptions>();
  ProjectOperand(command, options->project);
  command.add_option("OUT.png", options->picture, "the picture to write")->required();
  command.add_option("--dpi", options->dpi, "as a screen of N dots per inch (default 96)")
      ->type_name("N")
      ->check(WholeNumber(1, 2400));
  return [options](CommandContext& context) {
    RunPreviewCommand(context.Session(), options->project, options->picture, options->dpi);
    WarnAboutIcons(context.Session(), LoadProject(options->project).buttons);
  };
}

}  // namespace host
