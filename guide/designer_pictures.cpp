// Takes the user guide's pictures of the designer window on a virtual display:
//   designer_pictures LIBRARY FONT_LIBRARY_FOLDER OUTPUT_FOLDER
// OUTPUT_FOLDER/designer-selection.png  three buttons, two of them selected
// OUTPUT_FOLDER/designer-zoom.png       the page at 200 % with the grid
// OUTPUT_FOLDER/designer-clipboard.png  two buttons copied and pasted, the copies selected
// OUTPUT_FOLDER/designer-counts.png     View > Counts on a published site
#include <wx/app.h>
#include <wx/textctrl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "host/designer/counts_window.h"
#include "host/designer/designer_frame.h"
#include "host/designer/gui_session.h"
#include "host/designer/page_canvas.h"
#include "settings/tests/dialog_driver.h"

namespace {

namespace fs = std::filesystem;
using settings::tests::SavePicture;

// The publish folder the counts picture shows.
constexpr const char* kShownSite = "/home/anna/Sites/bakery";

// Handling one event can queue others, such as a repaint after a resize, so the pending events are
// run in ten rounds.
void Settle() {
  for (int i = 0; i < 10; ++i) wxYield();
}

// The event is handled before ProcessWindowEvent returns, and Settle then runs what it queued. The
// next step or picture therefore sees the command's result.
void Command(wxWindow& window, wxEventType type, int id) {
  wxCommandEvent event(type, id);
  event.SetEventObject(&window);
  window.ProcessWindowEvent(event);
  Settle();
}

bool TakePictures(const host::HostSession& session, const fs::path& work, const fs::path& out) {
  auto* frame = new host::DesignerFrame(session, (work / "site.prj").string(), std::nullopt);
  frame->SetSize(760, 420);
  frame->Show();
  Settle();
  for (int i = 0; i < 3; ++i) Command(*frame, wxEVT_MENU, host::DesignerFrame::kPlaceButton);
  frame->Canvas()->Select({0, 2});
  Command(*frame, wxEVT_MENU, wxID_DUPLICATE);
  Command(*frame, wxEVT_MENU, wxID_UNDO);
  frame->Canvas()->Select({0, 2});
  frame->Canvas()->Reload();
  Settle();
  SavePicture(*frame, out / "designer-selection.png");

  frame->Canvas()->Select({1});
  frame->Canvas()->SetZoom(2.0);
  frame->Canvas()->SetGrid(true);
  Settle();
  SavePicture(*frame, out / "designer-zoom.png");
  frame->Canvas()->SetZoom(1.0);
  frame->Canvas()->SetGrid(false);

  frame->Canvas()->Select({0, 2});
  Command(*frame, wxEVT_MENU, wxID_COPY);
  Command(*frame, wxEVT_MENU, wxID_PASTE);
  SavePicture(*frame, out / "designer-clipboard.png");
  Command(*frame, wxEVT_MENU, wxID_UNDO);

  const fs::path site = work / "site";
  frame->PublishTo(site.string(), std::nullopt, std::nullopt);
  std::ofstream(site / "adorio_db.txt", std::ios::binary) << "Adorio1,42\r\nAdorio2,17\r\nAdorio3,5\r\n";
  Command(*frame, wxEVT_MENU, host::DesignerFrame::kCounts);
  host::CountsWindow* counts = frame->Counts();
  if (!counts || counts->Report().buttons.size() != 3) return false;
  counts->SetSize(640, 300);
  // The field as a reader's own would read, not the scratch folder's name: its text alone changes.
  for (wxWindow* child : counts->GetChildren()) {
    if (auto* field = dynamic_cast<wxTextCtrl*>(child)) field->ChangeValue(kShownSite);
  }
  Settle();
  SavePicture(*counts, out / "designer-counts.png");
  frame->Destroy();
  Settle();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: designer_pictures LIBRARY FONT_LIBRARY_FOLDER OUTPUT_FOLDER\n");
    return 2;
  }
  const fs::path fonts = argv[2];
  const host::HostFolders folders{(fonts / "libraries").string(), (fonts / "fontawesome").string()};
  std::string pattern = (fs::temp_directory_path() / "adorio-guide-XXXXXX").string();
  // mkdtemp replaces the X's inside pattern itself, so work can be set only afterwards.
  if (!mkdtemp(pattern.data())) return 2;
  const fs::path work = pattern;
  // The designer's recent projects and publishing's list stay out of the user's folders.
  setenv("XDG_CONFIG_HOME", (work / "config").c_str(), 1);
  setenv("XDG_STATE_HOME", (work / "state").c_str(), 1);
  bool taken = false;
  try {
    // The three objects end in reverse order: session, library, then the GUI.
    host::GuiSession gui(folders);
    host::ExtensionLibrary library(argv[1]);
    host::HostSession session(library, folders);
    taken = TakePictures(session, work, argv[3]);
  } catch (const std::exception& error) {
    fs::remove_all(work);
    std::fprintf(stderr, "designer_pictures: %s\n", error.what());
    return 2;
  }
  fs::remove_all(work);
  if (!taken) std::fprintf(stderr, "designer_pictures: the counts did not show\n");
  return taken ? 0 : 1;
}
