#include "host/cli/command_table.h"

namespace host {

// Each defined in its own file, commands/NAME_command.cpp.
CommandRun SetUpHelpCommand(CLI::App& command);
CommandRun SetUpInfoCommand(CLI::App& command);
CommandRun SetUpPropertiesCommand(CLI::App& command);
CommandRun SetUpLibrariesCommand(CLI::App& command);
CommandRun SetUpIconsCommand(CLI::App& command);
CommandRun SetUpNewCommand(CLI::App& command);
CommandRun SetUpAddCommand(CLI::App& command);
CommandRun SetUpRemoveCommand(CLI::App& command);
CommandRun SetUpSetCommand(CLI::App& command);
CommandRun SetUpShowCommand(CLI::App& command);
CommandRun SetUpRecordCommand(CLI::App& command);
CommandRun SetUpCssCommand(CLI::App& command);
CommandRun SetUpHeadCommand(CLI::App& command);
CommandRun SetUpHtmlCommand(CLI::App& command);
CommandRun SetUpPublishCommand(CLI::App& command);
CommandRun SetUpCountsCommand(CLI::App& command);
CommandRun SetUpCheckCommand(CLI::App& command);
CommandRun SetUpDemoCommand(CLI::App& command);
CommandRun SetUpPreviewCommand(CLI::App& command);
CommandRun SetUpDesignCommand(CLI::App& command);
CommandRun SetUpEditCommand(CLI::App& command);
CommandRun SetUpCompletionCommand(CLI::App& command);

const std::vector<Command>& CommandTable() {
  static const std::vector<Command> kTable = {
      {"help", "this list (also --help, -h), or the command's operands and options", SetUpHelpCommand},
      {"info", "what the extension tells the host", SetUpInfoCommand},
      {"properties", "every property: type, unit, accepted values, default, meaning", SetUpPropertiesCommand},
      {"libraries", "the icon libraries of the font library", SetUpLibrariesCommand},
      {"icons", "the library's icon names (those holding FILTER)", SetUpIconsCommand},
      {"new", "create an empty project file", SetUpNewCommand},
      {"add", "place a button; prints its element id", SetUpAddCommand},
      {"remove", "take a button off the page", SetUpRemoveCommand},
      {"set", "change a button's properties", SetUpSetCommand},
      {"show", "the properties, as Name=Value lines", SetUpShowCommand},
      {"record", "the saved record, in hex", SetUpRecordCommand},
      {"css", "the button's style sheet", SetUpCssCommand},
      {"head", "the button's head block", SetUpHeadCommand},
      {"html", "the button's markup", SetUpHtmlCommand},
      {"publish", "write the page and the runtime files", SetUpPublishCommand},
      {"counts", "like counts per button and of removed buttons, or per day (--days); --reset, --prune change them",
       SetUpCountsCommand},
      {"check", "whether the site at the address can count", SetUpCheckCommand},
      {"demo", "publish the demo project and serve it", SetUpDemoCommand},
      {"preview", "the page as the designer shows it, as PNG", SetUpPreviewCommand},
      {"design", "open the designer window on the project", SetUpDesignCommand},
      {"edit", "the button's settings dialog; OK saves the project", SetUpEditCommand},
      {"completion", "the shell's completion script, made from this table", SetUpCompletionCommand},
  };
  return kTable;
}

}  // namespace host
