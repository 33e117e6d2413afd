#include "host/designer/edit_command.h"

#include <wx/frame.h>

#include <stdexcept>

#include "host/designer/assert_report.h"
#include "host/designer/desktop_opener.h"
#include "host/designer/gui_session.h"
#include "platform/window/window.h"

namespace host {

void RunEditCommand(const HostSession& session, const std::string& path, const std::string& element_id) {
  Project project = LoadProject(path);
  PlacedButton* button = project.Find(element_id);
  if (!button) throw std::invalid_argument("no button " + element_id + " in " + path);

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
  ThrowKeptAssert();  // the sheet may not have kept what it showed

  HostSession::Save(*object, *button);
  if (button->record == before.record) return;

  // The sheet may have been open for long: edits made meanwhile are kept.
  ProjectLock lock(path);
  Project current = LoadProject(lock.Target());
  PlacedButton* saved = current.Find(element_id);
  if (!saved) throw std::runtime_error(element_id + " was removed from " + path + " while its settings were open");
  saved->record = button->record;
  SaveProject(current, lock.Target());
}

}  // namespace host
