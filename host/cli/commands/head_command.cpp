#include "host/cli/button_output.h"

namespace host {

CommandRun SetUpHeadCommand(CLI::App& command) {
  return SetUpButtonOutput(command, [](CPagewrightExtension& o) { return o.GetHeaderHtml(); });
}

}  // namespace host
