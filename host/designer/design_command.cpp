#include "host/designer/design_command.h"

#include <wx/app.h>
#include <wx/frame.h>

#include <filesystem>

#include "host/designer/assert_report.h"
#include "host/designer/designer_frame.h"
#include "host/designer/gui_session.h"

namespace host {

void RunDesignCommand(const HostSession& session, const std::string& project_path) {
  std::optional<Project> project;
  if (!project_path.empty() && std::filesystem::exists(project_path))
    project = LoadProject(project_path);  // a damaged project fails before any window
  GuiSession gui(session.Folders());
  // An assertion failed while the user works is told on the status bar; the work goes on.
  TellAssertsTo([](const std::string& fault) {
    if (auto* frame = dynamic_cast<wxFrame*>(wxTheApp->GetTopWindow()); frame && frame->GetStatusBar()) {
      frame->SetStatusText(wxString::FromUTF8(fault));
    }
  });
  // The window deletes itself when it closes.
  auto* frame = new DesignerFrame(session, project_path, std::move(project));
  frame->Show();
  gui.Run();
}

}  // namespace host
