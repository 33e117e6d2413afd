#include <wx/log.h>
#include <wx/menu.h>

#include "host/designer/designer_frame.h"
#include "host/designer/guarded_action.h"
#include "host/designer/page_canvas.h"

// The designer's menus and the commands behind them, each bound so that its failure is told.
namespace host {

void DesignerFrame::BuildMenu() {
  auto* file = new wxMenu;
  AppendCommand(*file, wxID_NEW, "&New\tCtrl+N", "Start an empty project", &DesignerFrame::OnNew,
                "Cannot start a new project");
  AppendCommand(*file, wxID_OPEN, "&Open...\tCtrl+O", "Open a project file", &DesignerFrame::OnOpen,
                "Cannot open the project");
  auto* recent = new wxMenu;
  file->AppendSubMenu(recent, "Open &Recent", "Open one of the projects opened last");
  AppendCommand(*file, wxID_SAVE, "&Save\tCtrl+S", "Save the project", &DesignerFrame::OnSave,
                "Cannot save the project");
  AppendCommand(*file, wxID_SAVEAS, "Save &As...\tCtrl+Shift+S", "Save the project under another name",
                &DesignerFrame::OnSaveAs, "Cannot save the project");
  file->AppendSeparator();
  AppendCommand(*file, kPublish, "&Publish to a folder...",
                "Write the page and the files the buttons need into a folder", &DesignerFrame::OnPublish,
                "Cannot publish");
  AppendCommand(*file, kPublishWithStore, "Publish with a &shared store...",
                "Publish for a site on several web servers that keeps its counts on Redis",
                &DesignerFrame::OnPublishWithStore, "Cannot publish");
  AppendCommand(*file, kViewInBrowser, "&View in browser\tF5",
                "Serve the page on this computer and open it in the browser", &DesignerFrame::OnViewInBrowser,
                "Cannot show the page in a browser");
  file->AppendSeparator();
  file->Append(wxID_CLOSE, "&Close\tCtrl+W", "Close the window; unsaved changes are asked about first");
  file->Append(wxID_EXIT, "&Quit\tCtrl+Q", "Close the designer");
  history_.UseMenu(recent);
  {
    wxLogNull quiet;
    history_.Load(*RecentProjects());
  }
  history_.AddFilesToMenu();
  auto* bar = new wxMenuBar;
  bar->Append(file, "&File");
  BuildEditMenu(*bar);
  BuildViewMenu(*bar);
  BuildHelpMenu(*bar);
  SetMenuBar(bar);
  // A second key for Redo, as other programs have it.
  wxAcceleratorEntry redo(wxACCEL_CTRL, 'Y', wxID_REDO);
  SetAcceleratorTable(wxAcceleratorTable(1, &redo));
  BindCommand(
      wxEVT_MENU, wxID_FILE1, wxID_FILE9, [this](wxCommandEvent& e) { OnOpenRecent(e); }, "Cannot open the project");
  for (int id : {wxID_CLOSE, wxID_EXIT}) {
    Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, id);
  }
}

void DesignerFrame::BuildEditMenu(wxMenuBar& bar) {
  auto* edit = new wxMenu;
  AppendCommand(*edit, wxID_UNDO, "&Undo\tCtrl+Z", "Take the last change back", &DesignerFrame::OnUndo, "Cannot undo");
  AppendCommand(*edit, wxID_REDO, "&Redo\tCtrl+Shift+Z", "Make the change taken back again", &DesignerFrame::OnRedo,
                "Cannot redo");
  edit->AppendSeparator();
  AppendCommand(*edit, wxID_CUT, "Cu&t\tCtrl+X", "Move the selected buttons to the clipboard", &DesignerFrame::OnCut,
                "Cannot cut");
  AppendCommand(*edit, wxID_COPY, "&Copy\tCtrl+C", "Copy the selected buttons to the clipboard", &DesignerFrame::OnCopy,
                "Cannot copy");
  AppendCommand(*edit, wxID_PASTE, "&Paste\tCtrl+V", "Place the buttons on the clipboard on the page",
                &DesignerFrame::OnPaste, "Cannot paste");
  AppendCommand(*edit, wxID_DUPLICATE, "D&uplicate\tCtrl+D", "Place copies of the selected buttons beside them",
                &DesignerFrame::OnDuplicate, "Cannot duplicate");
  AppendCommand(*edit, wxID_DELETE, "&Delete", "Remove the selected buttons (Delete)", &DesignerFrame::OnDelete,
                "Cannot delete");
  edit->AppendSeparator();
  edit->Append(wxID_SELECTALL, "Select &All\tCtrl+A", "Select every button; Tab goes from button to button");
  AppendCommand(*edit, kPlaceButton, "Place a &button\tCtrl+Shift+B", "Place a new button on a free spot of the page",
                &DesignerFrame::OnAddButton, "Cannot add a button");
  edit->Append(wxID_PROPERTIES, "P&roperties...\tAlt+Enter", "Open the selected button's settings (Enter)");
  bar.Append(edit, "&Edit");
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { canvas_->SelectAll(); }, wxID_SELECTALL);
  BindCommand(
      wxEVT_MENU, wxID_PROPERTIES, wxID_PROPERTIES, [this](wxCommandEvent&) { canvas_->EditSelection(); },
      "Cannot open the settings");
  for (int id : {wxID_UNDO, wxID_REDO, wxID_CUT, wxID_COPY, wxID_DUPLICATE, wxID_DELETE, wxID_PROPERTIES}) {
    Bind(wxEVT_UPDATE_UI, &DesignerFrame::OnUpdateEdit, this, id);
  }
}

void DesignerFrame::BuildViewMenu(wxMenuBar& bar) {
  auto* view = new wxMenu;
  view->Append(wxID_ZOOM_IN, "Zoom &In\tCtrl+=", "Show the page larger (Ctrl and the mouse wheel)");
  view->Append(wxID_ZOOM_OUT, "Zoom &Out\tCtrl+-", "Show the page smaller");
  view->Append(wxID_ZOOM_100, "&Actual Size\tCtrl+0", "Show the page at 100 %");
  view->AppendSeparator();
  view->AppendCheckItem(kGrid, "&Grid\tCtrl+G",
                        "Show a grid of 8 pixels that buttons snap to; Alt while dragging does not snap");
  view->AppendSeparator();
  AppendCommand(*view, kCounts, "&Counts...", "Show the likes of each button on the published site",
                &DesignerFrame::OnCounts, "Cannot show the counts");
  bar.Append(view, "&View");
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { canvas_->ZoomIn(); }, wxID_ZOOM_IN);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { canvas_->ZoomOut(); }, wxID_ZOOM_OUT);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent&) { canvas_->SetZoom(1.0); }, wxID_ZOOM_100);
  Bind(
      wxEVT_MENU, [this](wxCommandEvent& event) { canvas_->SetGrid(event.IsChecked()); }, kGrid);
}

void DesignerFrame::BuildHelpMenu(wxMenuBar& bar) {
  auto* help = new wxMenu;
  AppendCommand(*help, wxID_HELP, "&User Guide\tF1", "Open the user guide", &DesignerFrame::OnUserGuide,
                "Cannot open the user guide");
  help->Append(wxID_ABOUT, "&About", "The designer's version");
  bar.Append(help, "&Help");
  Bind(wxEVT_MENU, &DesignerFrame::OnAbout, this, wxID_ABOUT);
}

void DesignerFrame::BindCommand(const wxEventTypeTag<wxCommandEvent>& type, int id,
                                void (DesignerFrame::*handler)(wxCommandEvent&), const std::string& failed) {
  BindCommand(
      type, id, id, [this, handler](wxCommandEvent& event) { (this->*handler)(event); }, failed);
}

void DesignerFrame::AppendCommand(wxMenu& menu, int id, const wxString& label, const wxString& help,
                                  void (DesignerFrame::*handler)(wxCommandEvent&), const std::string& failed) {
  menu.Append(id, label, help);
  BindCommand(wxEVT_MENU, id, handler, failed);
}

void DesignerFrame::BindCommand(const wxEventTypeTag<wxCommandEvent>& type, int first, int last,
                                std::function<void(wxCommandEvent&)> handler, const std::string& failed) {
  Bind(
      type,
      [this, handler = std::move(handler), failed](wxCommandEvent& event) {
        Guarded(this, failed, [&] { handler(event); });
      },
      first, last);
}

}  // namespace host
