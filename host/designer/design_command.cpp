#include "host/designer/design_command.h"

#include <filesystem>
#include <stdexcept>

#include "host/designer/designer_frame.h"
#include "host/designer/gui_session.h"

namespace host {

void RunDesignCommand(const HostSession& session, const std::vector<std::string>& operands) {
  if (operands.size() != 1) throw std::invalid_argument("design needs PROJECT");
  std::optional<Project> project;
  if (std::filesystem::exists(operands[0])) project = LoadProject(operands[0]);  // a damaged project fails before any window
  GuiSession gui(session.Folders());
  // The window deletes itself when it closes.
  auto* frame = new DesignerFrame(session, operands[0], std::move(project));
  frame->Show();
  gui.Run();
}

}  // namespace host
