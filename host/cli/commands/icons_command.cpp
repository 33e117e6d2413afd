#include <iostream>
#include <memory>
#include <stdexcept>

#include "host/cli/command.h"
#include "host/project/icon_names.h"
#include "host/project/terminal_text.h"

namespace host {
namespace {

struct IconsOptions {
  std::string library;
  std::string filter;
};

void RunIcons(const IconsOptions& options, CommandContext& context) {
  const HostSession& session = context.Session();
  if (!HasLibrary(session, options.library)) throw std::runtime_error(NoSuchLibrary(session, options.library));
  platform::Text filter = platform::ToUpper(platform::FromUtf8(options.filter));
  std::string listed;
  for (const std::string& name : GlyphNames(session, options.library)) {
    if (platform::ToUpper(platform::FromUtf8(name)).find(filter) != platform::Text::npos) listed += name + "\n";
  }
  std::cout << TerminalLines(listed);
}

}  // namespace

CommandRun SetUpIconsCommand(CLI::App& command) {
  auto options = std::make_shared<IconsOptions>();
  command.add_option("LIBRARY", options->library, "the icon library (adorio-host libraries lists them)")->required();
  command.add_option("FILTER", options->filter, "only the names holding this text, in any letter case");
  return [options](CommandContext& context) { RunIcons(*options, context); };
}

}  // namespace host
