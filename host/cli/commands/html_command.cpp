#include "host/cli/button_output.h"

namespace host {

CommandRun SetUpHtmlCommand(CLI::App& command) {
  return SetUpButtonOutput(command, [](CPagewrightExtension& o) { return o.GetHtml(u""); });
}

}  // namespace host
