#include "host/cli/button_output.h"

namespace host {

CommandRun SetUpCssCommand(CLI::App& command) {
  return SetUpButtonOutput(command, [](CPagewrightExtension& o) { return o.GetCSS(); });
}

}  // namespace host
