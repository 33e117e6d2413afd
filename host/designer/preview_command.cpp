#include "host/designer/preview_command.h"

#include <cstdio>
#include <stdexcept>

#include "host/designer/gui_session.h"
#include "host/designer/page_picture.h"

namespace host {
namespace {

constexpr int kDefaultDpi = 96;

int ParseDpi(const std::string& text) {
  int dpi = 0;
  char end = 0;
  if (std::sscanf(text.c_str(), "%d%c", &dpi, &end) != 1 || dpi < 1 || dpi > 2400) {
    throw std::invalid_argument("--dpi needs a number from 1 to 2400, not \"" + text + "\"");
  }
  return dpi;
}

}  // namespace

void RunPreviewCommand(const HostSession& session, const std::vector<std::string>& operands) {
  const bool with_dpi = operands.size() == 4 && operands[2] == "--dpi";
  if (operands.size() != 2 && !with_dpi) throw std::invalid_argument("preview needs PROJECT OUT.png [--dpi N]");
  const int dpi = with_dpi ? ParseDpi(operands[3]) : kDefaultDpi;
  Project project = LoadProject(operands[0]);
  GuiSession gui(session.Folders());
  WritePagePicture(session, project, operands[1], dpi);
}

}  // namespace host
