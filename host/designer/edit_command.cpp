#include "host/designer/edit_command.h"

#include <wx/frame.h>

#include <stdexcept>

#include "host/designer/desktop_opener.h"
#include "host/designer/gui_session.h"
#include "platform/window/window.h"

namespace host {

void RunEditCommand(const HostSession& session, const std::vector<std::string>& operands) {
  if (operands.size() != 2) throw std::invalid_argument("edit needs PROJECT ELEMENT");
  const std::string& path = operands[0];
  Project project = LoadProject(path);
  PlacedButton* button = project.Find(operands[1]);
  if (!button) throw std::invalid_argument("no button " + operands[1] + " in " + path);

  GuiSession gui(session.Folders());
  platform::CStringArray no_folders;
  auto object = session.Open(*button, no_folders);
  PlacedButton before = *button;
  HostSession::Save(*object, before);

  // The window the host's dialogs belong to; the sheet is modal over it.
  wxFrame* host_window = new wxFrame(nullptr, wxID_ANY, "adorio-host");
  host_window->Bind(wxEVT_HELP, [host_window](wxHelpEvent& request) {
    OpenOnDesktop(host_window, request.GetString().utf8_string(), "the user guide", true);
  });
  platform::Window parent{host_window};
  object->Properties(&parent);
  host_window->Destroy();

  HostSession::Save(*object, *button);
  if (button->record == before.record) return;

  // The sheet may have been open for long: edits made meanwhile are kept.
  ProjectLock lock(path);
  Project current = LoadProject(lock.Target());
  PlacedButton* saved = current.Find(operands[1]);
  if (!saved) throw std::runtime_error(operands[1] + " was removed from " + path + " while its settings were open");
  saved->record = button->record;
  SaveProject(current, lock.Target());
}

}  // namespace host
