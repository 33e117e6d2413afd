#include "host/designer/designer_frame.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/toolbar.h>

#include <filesystem>

#include "host/designer/browser_view.h"
#include "host/designer/page_canvas.h"
#include "host/designer/toolbar_image.h"

namespace host {
namespace {

constexpr const char* kProjectFiles = "Adorio projects (*.prj)|*.prj|All files|*";

wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text); }

wxString FromText(const platform::Text& text) { return wxString::FromUTF8(platform::ToUtf8(text)); }

// The user closed a dialog of a step without going on.
struct Cancelled {};

}  // namespace

DesignerFrame::DesignerFrame(const HostSession& session, const std::string& path, std::optional<Project> project)
    : wxFrame(nullptr, wxID_ANY, "Adorio designer", wxDefaultPosition, wxSize(900, 640)),
      session_(session),
      document_(session) {
  if (project) {
    document_.Open(std::move(*project), path);
  } else {
    document_.New(path);
  }
  BuildMenu();
  BuildToolbar();
  canvas_ = new PageCanvas(this, document_, [this] { UpdateTitle(); });
  CreateStatusBar();
  SetStatusText(FromText(session_.Library().Description()));
  Bind(wxEVT_CLOSE_WINDOW, &DesignerFrame::OnClose, this);
  UpdateTitle();
  canvas_->SetFocus();
}

DesignerFrame::~DesignerFrame() = default;

void DesignerFrame::BuildMenu() {
  auto* file = new wxMenu;
  file->Append(wxID_NEW, "&New\tCtrl+N");
  file->Append(wxID_OPEN, "&Open...\tCtrl+O");
  file->Append(wxID_SAVE, "&Save\tCtrl+S");
  file->Append(wxID_SAVEAS, "Save &As...\tCtrl+Shift+S");
  file->AppendSeparator();
  file->Append(kPublish, "&Publish to a folder...");
  file->Append(kPublishWithStore, "Publish with a &shared store...");
  file->Append(kViewInBrowser, "&View in browser\tF5");
  file->AppendSeparator();
  file->Append(wxID_EXIT, "&Quit\tCtrl+Q");
  auto* bar = new wxMenuBar;
  bar->Append(file, "&File");
  SetMenuBar(bar);
  BindCommand(wxEVT_MENU, wxID_NEW, &DesignerFrame::OnNew, "Cannot start a new project");
  BindCommand(wxEVT_MENU, wxID_OPEN, &DesignerFrame::OnOpen, "Cannot open the project");
  BindCommand(wxEVT_MENU, wxID_SAVE, &DesignerFrame::OnSave, "Cannot save the project");
  BindCommand(wxEVT_MENU, wxID_SAVEAS, &DesignerFrame::OnSaveAs, "Cannot save the project");
  BindCommand(wxEVT_MENU, kPublish, &DesignerFrame::OnPublish, "Cannot publish");
  BindCommand(wxEVT_MENU, kPublishWithStore, &DesignerFrame::OnPublishWithStore, "Cannot publish");
  BindCommand(wxEVT_MENU, kViewInBrowser, &DesignerFrame::OnViewInBrowser, "Cannot show the page in a browser");
  Bind(wxEVT_MENU, [this](wxCommandEvent&) { Close(); }, wxID_EXIT);
}

void DesignerFrame::BuildToolbar() {
  wxToolBar* toolbar = CreateToolBar(wxTB_HORIZONTAL | wxTB_TEXT);
  const ExtensionLibrary& library = session_.Library();
  toolbar->AddTool(kAddButton, FromText(library.ToolbarText()), ToolbarImage(library.ToolbarBitmap()),
                   FromText(library.Description()));
  toolbar->Realize();
  BindCommand(wxEVT_TOOL, kAddButton, &DesignerFrame::OnAddButton, "Cannot add a button");
}

// A failure that escaped a handler would end the event loop and the designer with it, unsaved work and all.
void DesignerFrame::BindCommand(const wxEventTypeTag<wxCommandEvent>& type, int id,
                                void (DesignerFrame::*handler)(wxCommandEvent&), const std::string& failed) {
  Bind(
      type,
      [this, handler, failed](wxCommandEvent& event) {
        try {
          (this->*handler)(event);
        } catch (const std::exception& error) {
          ShowError(failed, error);
        } catch (...) {
          ShowError(failed, std::runtime_error("the extension failed in an unexpected way"));
        }
      },
      id);
}

void DesignerFrame::OnNew(wxCommandEvent&) {
  if (!MayDiscard()) return;
  document_.New();
  canvas_->Reload();
  UpdateTitle();
}

void DesignerFrame::OnOpen(wxCommandEvent&) {
  if (!MayDiscard()) return;
  wxFileDialog dialog(this, "Open project", "", "", kProjectFiles, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dialog.ShowModal() != wxID_OK) return;
  try {
    document_.Open(dialog.GetPath().utf8_string());
  } catch (const std::exception& error) {
    ShowError("Cannot open " + dialog.GetPath().utf8_string(), error);
  }
  canvas_->Reload();
  UpdateTitle();
}

void DesignerFrame::OnSave(wxCommandEvent&) { Save(); }

void DesignerFrame::OnSaveAs(wxCommandEvent&) { SaveAs(); }

bool DesignerFrame::Save() {
  if (document_.Path().empty()) return SaveAs();
  try {
    document_.Save();
  } catch (const ChangedOnDisk&) {
    return OverwriteOrReload();
  } catch (const std::exception& error) {
    ShowError("Cannot save " + document_.Path(), error);
    return false;
  }
  UpdateTitle();
  return true;
}

bool DesignerFrame::OverwriteOrReload() {
  wxMessageDialog ask(this,
                      FromUtf8(document_.Path() + " was changed by another program since it was opened or saved here. "
                                                  "Overwrite those changes with the page shown, or reload the file and "
                                                  "lose the changes made here?"),
                      "Adorio designer", wxYES_NO | wxCANCEL | wxICON_WARNING);
  ask.SetYesNoLabels("&Overwrite", "&Reload");
  const int answer = ask.ShowModal();
  try {
    if (answer == wxID_YES) {
      document_.Save({}, true);
    } else if (answer == wxID_NO) {
      document_.Open(document_.Path());
      canvas_->Reload();
    } else {
      return false;
    }
  } catch (const std::exception& error) {
    ShowError(answer == wxID_YES ? "Cannot save " + document_.Path() : "Cannot reload " + document_.Path(), error);
    return false;
  }
  UpdateTitle();
  return true;
}

bool DesignerFrame::SaveAs() {
  wxFileDialog dialog(this, "Save project as", "", "site.prj", kProjectFiles, wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (dialog.ShowModal() != wxID_OK) return false;
  try {
    document_.Save(dialog.GetPath().utf8_string());
  } catch (const std::exception& error) {
    ShowError("Cannot save " + dialog.GetPath().utf8_string(), error);
    return false;
  }
  UpdateTitle();
  return true;
}

void DesignerFrame::OnPublish(wxCommandEvent&) {
  Publish([] { return std::nullopt; });
}

// For a site on several web servers: the counts and sessions live on Redis.
void DesignerFrame::OnPublishWithStore(wxCommandEvent&) {
  Publish([this]() -> std::optional<RedisStore> {
    wxTextEntryDialog address(this, "The Redis server every web server of the site reaches:", "Shared store",
                              "redis://127.0.0.1:6379");
    if (address.ShowModal() != wxID_OK) throw Cancelled();
    return ParseStoreAddress(address.GetValue().utf8_string());
  });
}

void DesignerFrame::Publish(const std::function<std::optional<RedisStore>()>& store) {
  wxDirDialog dialog(this, "Publish to a folder");
  if (dialog.ShowModal() != wxID_OK) return;
  try {
    document_.Publish(dialog.GetPath().utf8_string(), store());
    SetStatusText("Published to " + dialog.GetPath());
  } catch (const Cancelled&) {
  } catch (const std::exception& error) {
    ShowError("Cannot publish to " + dialog.GetPath().utf8_string(), error);
  }
}

void DesignerFrame::OnViewInBrowser(wxCommandEvent&) {
  try {
    if (!browser_view_) browser_view_ = std::make_unique<BrowserView>();
    const std::string url = browser_view_->Show(document_);
    SetStatusText("Serving the page at " + FromUtf8(url));
    if (!OpenInBrowser(url)) SetStatusText("Open " + FromUtf8(url) + " in a browser");
  } catch (const std::exception& error) {
    ShowError("Cannot show the page in a browser", error);
  }
}

void DesignerFrame::OnAddButton(wxCommandEvent&) {
  canvas_->Select(document_.Add());
  canvas_->Reload();
  UpdateTitle();
}

bool DesignerFrame::MayDiscard() {
  if (!document_.Modified()) return true;
  const std::string name = document_.Path().empty() ? "the project" : document_.Path();
  wxMessageDialog ask(this, FromUtf8("Save the changes to " + name + "?"), "Adorio designer",
                      wxYES_NO | wxCANCEL | wxICON_QUESTION);
  ask.SetYesNoLabels("&Save", "&Don't save");
  switch (ask.ShowModal()) {
    case wxID_YES: return Save();
    case wxID_NO: return true;
    default: return false;
  }
}

void DesignerFrame::OnClose(wxCloseEvent& event) {
  if (event.CanVeto() && !MayDiscard()) {
    event.Veto();
    return;
  }
  Destroy();
}

void DesignerFrame::ShowError(const std::string& what, const std::exception& error) {
  wxMessageBox(FromUtf8(what + ":\n" + error.what()), "Adorio designer", wxOK | wxICON_ERROR, this);
}

void DesignerFrame::UpdateTitle() {
  const std::string name =
      document_.Path().empty() ? "untitled" : std::filesystem::path(document_.Path()).filename().string();
  SetTitle(FromUtf8(name + (document_.Modified() ? " *" : "") + " - Adorio designer"));
}

}  // namespace host
