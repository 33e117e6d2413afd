#include "host/designer/designer_frame.h"

#include <gdk/gdk.h>
#include <wx/aboutdlg.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>
#include <wx/textdlg.h>
#include <wx/toolbar.h>

#include <chrono>
#include <filesystem>

#include "host/designer/browser_view.h"
#include "host/designer/clipboard_reader.h"
#include "host/designer/counts_window.h"
#include "host/designer/desktop_opener.h"
#include "host/designer/guarded_action.h"
#include "host/designer/page_canvas.h"
#include "host/designer/publish_dialog.h"
#include "host/designer/toolbar_image.h"
#include "platform/files.h"
#include "settings/help_document.h"

namespace host {
namespace {

constexpr const char* kProjectFiles = "Adorio projects (*.prj)|*.prj|All files|*";

// Strings from the document and the exceptions are taken as UTF-8; wxString's plain conversion
// from std::string would go by the current locale instead.
wxString FromUtf8(const std::string& text) { return wxString::FromUTF8(text); }

wxString FromText(const platform::Text& text) { return wxString::FromUTF8(platform::ToUtf8(text)); }

// The user closed a dialog of a step without going on.
struct Cancelled {};

// Buttons on the clipboard: the project file's text of them.
const wxDataFormat& ButtonsFormat() {
  static const wxDataFormat format("application/x-adorio-buttons");
  return format;
}
// Far beyond any page of buttons; what another program offers is bounded.
constexpr std::size_t kLargestClipboard = std::size_t{16} << 20;
constexpr std::size_t kRecentProjects = 8;
// The status bar's fixed field and room beside it, and a page tall enough
// for its scrollbars: shrunk below this, GTK lays them out at negative sizes.
constexpr int kStatusFieldWidth = 280;
const wxSize kLeastClientSize(kStatusFieldWidth + 200, 160);

// A program that does not answer at once gives nothing.
constexpr std::chrono::milliseconds kClipboardWait{5000};

// Empty when the clipboard holds no buttons; throws ClipboardTooLarge when it holds more than they can be.
// Another program's offer is read up to the limit; the designer's own is in this process already.
std::string ClipboardButtons() {
  if (!gdk_selection_owner_get(GDK_SELECTION_CLIPBOARD)) {
    return ReadForeignClipboard(ButtonsFormat().GetId().utf8_string(), kLargestClipboard, kClipboardWait)
        .value_or(std::string());
  }
  wxClipboardLocker open;
  if (!open || !wxTheClipboard->IsSupported(ButtonsFormat())) return {};
  wxCustomDataObject data(ButtonsFormat());
  if (!wxTheClipboard->GetData(data)) return {};
  if (data.GetSize() > kLargestClipboard) throw ClipboardTooLarge(data.GetSize(), kLargestClipboard);
  return std::string(static_cast<const char*>(data.GetData()), data.GetSize());
}

// False when the clipboard cannot be opened or refuses the data. The locker closes it again on
// every return.
bool PutOnClipboard(const std::string& text) {
  wxClipboardLocker open;
  if (!open) return false;
  // Not deleted here: SetData on the clipboard takes ownership of the object, while SetData on the
  // object copies the text's bytes.
  auto* data = new wxCustomDataObject(ButtonsFormat());
  data->SetData(text.size(), text.data());
  return wxTheClipboard->SetData(data);
}

}  // namespace

DesignerFrame::DesignerFrame(const HostSession& session, const std::string& path, std::optional<Project> project)
    : wxFrame(nullptr, wxID_ANY, "Adorio designer", wxDefaultPosition, wxSize(900, 640)),
      session_(session),
      document_(session),
      history_(kRecentProjects) {
  if (project) {
    document_.Open(std::move(*project), path);
  } else {
    document_.New(path);
  }
  BuildMenu();
  BuildToolbar();
  canvas_ = new PageCanvas(this, document_, [this] {
    UpdateTitle();
    ShowSelection();
  });
  CreateStatusBar(2);
  const int widths[] = {-1, kStatusFieldWidth};
  SetStatusWidths(2, widths);
  SetMinClientSize(kLeastClientSize);
  SetStatusText(FromText(session_.Library().Description()));
  if (document_.MovedOntoPage() > 0) {
    SetStatusText(
        wxString::Format("Moved %zu buttons that lay above or left of the page onto it", document_.MovedOntoPage()));
  }
  Bind(wxEVT_CLOSE_WINDOW, &DesignerFrame::OnClose, this);
  Bind(wxEVT_HELP, &DesignerFrame::OnHelpRequest, this);
  if (!path.empty() && project) Remember(path);
  UpdateTitle();
  canvas_->SetFocus();
}

// Defined here, where BrowserView is a complete type; the header only declares it, and destroying
// the unique_ptr needs the full definition.
DesignerFrame::~DesignerFrame() = default;

// The desktop's configuration folder ($XDG_CONFIG_HOME), read afresh: other
// designer windows may have changed it.
std::unique_ptr<wxFileConfig> DesignerFrame::RecentProjects() {
  // The layout must be set before the folder is asked for, since GetUserConfigDir answers by it.
  wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
  const wxString file = wxStandardPaths::Get().GetUserConfigDir() + "/adorio/adorio.conf";
  std::error_code ignored;  // without the folder the list is not kept, and the designer works all the same
  std::filesystem::create_directories(file.BeforeLast('/').utf8_string(), ignored);
  // Only the local file is used, so no system-wide settings are mixed into the list.
  return std::make_unique<wxFileConfig>("adorio", wxEmptyString, file, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
}

// The stored list is loaded again before the project is added, so that projects other windows
// added meanwhile are kept rather than overwritten by this window's older list. A project already
// listed moves to the top instead of appearing twice.
void DesignerFrame::Remember(const std::string& path) {
  wxLogNull quiet;  // a list of recent projects that cannot be kept is no reason to stop
  std::unique_ptr<wxFileConfig> config = RecentProjects();
  while (history_.GetCount() > 0) history_.RemoveFileFromHistory(0);
  history_.Load(*config);
  // Made absolute because a relative path would mean another file once the designer is started
  // from a different folder.
  history_.AddFileToHistory(FromUtf8(std::filesystem::absolute(path).string()));
  history_.Save(*config);
  config->Flush();
}

void DesignerFrame::BuildToolbar() {
  wxToolBar* toolbar = CreateToolBar(wxTB_HORIZONTAL | wxTB_TEXT);
  const ExtensionLibrary& library = session_.Library();
  // Text, picture and hint come from the loaded extension. The tool has an id of its own but ends
  // in the same handler as Edit > Place a button.
  toolbar->AddTool(kAddButton, FromText(library.ToolbarText()), ToolbarImage(library.ToolbarBitmap()),
                   FromText(library.Description()));
  // Realize lays out the tools added so far, so it has to follow AddTool.
  toolbar->Realize();
  BindCommand(wxEVT_TOOL, kAddButton, &DesignerFrame::OnAddButton, "Cannot add a button");
}

// The selection is cleared before Edited runs: it holds indices into the old buttons, and
// ShowSelection would use them on the new, empty list.
void DesignerFrame::OnNew(wxCommandEvent&) {
  if (!MayDiscard()) return;
  document_.New();
  canvas_->Select({});
  Edited();
}

void DesignerFrame::OnOpen(wxCommandEvent&) {
  // Asked before the file dialog, so that cancelling the question ends the command without
  // choosing a file for nothing.
  if (!MayDiscard()) return;
  wxFileDialog dialog(this, "Open project", FromUtf8(ProjectFolder()), "", kProjectFiles,
                      wxFD_OPEN | wxFD_FILE_MUST_EXIST);
  if (dialog.ShowModal() != wxID_OK) return;
  OpenProject(dialog.GetPath().utf8_string());
}

void DesignerFrame::OnOpenRecent(wxCommandEvent& event) {
  const wxString path = history_.GetHistoryFile(static_cast<std::size_t>(event.GetId() - wxID_FILE1));
  if (!MayDiscard()) return;
  if (!OpenProject(path.utf8_string()))
    history_.RemoveFileFromHistory(static_cast<std::size_t>(event.GetId() - wxID_FILE1));
}

bool DesignerFrame::OpenProject(const std::string& path) {
  bool opened = true;
  try {
    document_.Open(path);
    Remember(path);
    if (document_.MovedOntoPage() > 0) {
      SetStatusText(
          wxString::Format("Moved %zu buttons that lay above or left of the page onto it", document_.MovedOntoPage()));
    }
  } catch (const std::exception& error) {
    ShowError("Cannot open " + path, error);
    opened = false;
  }
  canvas_->Select({});
  Edited();
  return opened;
}

// Empty for a project without a file, which leaves the starting folder to the dialog. The path is
// made absolute first, because the parent of a bare name such as "site.prj" would be empty.
std::string DesignerFrame::ProjectFolder() const {
  if (document_.Path().empty()) return {};
  return std::filesystem::absolute(document_.Path()).parent_path().string();
}

std::string DesignerFrame::ProjectName() const {
  return document_.Path().empty() ? "site.prj" : std::filesystem::path(document_.Path()).filename().string();
}

void DesignerFrame::OnSave(wxCommandEvent&) { Save(); }

void DesignerFrame::OnSaveAs(wxCommandEvent&) { SaveAs(); }

// True means that the document and its file agree, which is what MayDiscard needs to know before
// the document is replaced or closed. A project without a path gets one from SaveAs.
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
                      "Adorio designer", wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT | wxICON_WARNING);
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

// The dialog itself asks before an existing file is chosen. The project is remembered only after
// the save succeeded, so the list gains no file that was not written.
bool DesignerFrame::SaveAs() {
  wxFileDialog dialog(this, "Save project as", FromUtf8(ProjectFolder()), FromUtf8(ProjectName()), kProjectFiles,
                      wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
  if (dialog.ShowModal() != wxID_OK) return false;
  try {
    document_.Save(dialog.GetPath().utf8_string());
  } catch (const std::exception& error) {
    ShowError("Cannot save " + dialog.GetPath().utf8_string(), error);
    return false;
  }
  Remember(dialog.GetPath().utf8_string());
  UpdateTitle();
  return true;
}

void DesignerFrame::OnPublish(wxCommandEvent&) {
  // No store at all: the folder is asked for and publishing goes on without another question.
  Publish([] { return std::nullopt; });
}

// For a site on several web servers: the counts and sessions live on Redis.
void DesignerFrame::OnPublishWithStore(wxCommandEvent&) {
  Publish([this]() -> std::optional<RedisStore> {
    wxTextEntryDialog address(this, "The Redis server every web server of the site reaches:", "Shared store",
                              "redis://127.0.0.1:6379");
    // Thrown because an empty result already means publishing without a store; Publish catches it
    // and ends without a message.
    if (address.ShowModal() != wxID_OK) throw Cancelled();
    return ParseStoreAddress(address.GetValue().utf8_string());
  });
}

void DesignerFrame::Publish(const std::function<std::optional<RedisStore>()>& store) {
  PublishDialog dialog(this, ProjectFolder());
  if (dialog.ShowModal() != wxID_OK || dialog.Folder().empty()) return;
  try {
    PublishTo(dialog.Folder(), store(), dialog.PerAddress());
  } catch (const Cancelled&) {
  }
}

void DesignerFrame::PublishTo(const std::string& folder, const std::optional<RedisStore>& store,
                              std::optional<int> per_address) {
  try {
    auto may_replace = [&](const std::vector<std::string>& foreign) { return MayReplace(folder, foreign); };
    if (!document_.Publish(folder, store, per_address, may_replace)) return;
    last_published_ = folder;
    SetStatusText("Published to " + FromUtf8(folder));
  } catch (const std::exception& error) {
    ShowError("Cannot publish to " + folder, error);
  }
}

void DesignerFrame::OnViewInBrowser(wxCommandEvent&) {
  try {
    // Created at the first use and kept as long as the frame. If creating it fails, the pointer
    // stays empty and the next attempt starts afresh.
    if (!browser_view_) browser_view_ = std::make_unique<BrowserView>();
    const std::string url = browser_view_->Show(document_);
    SetStatusText("Serving the page at " + FromUtf8(url));
    OpenOnDesktop(this, url, "the page in a browser", false);
  } catch (const std::exception& error) {
    ShowError("Cannot show the page in a browser", error);
  }
}

void DesignerFrame::OnAddButton(wxCommandEvent&) {
  // Add returns the new button's index, so the button is selected at once and its place shows in
  // the status bar.
  canvas_->Select({document_.Add()});
  Edited();
}

void DesignerFrame::OnUndo(wxCommandEvent&) {
  document_.Undo();
  Edited();
}

void DesignerFrame::OnRedo(wxCommandEvent&) {
  document_.Redo();
  Edited();
}

void DesignerFrame::OnCut(wxCommandEvent& event) {
  OnCopy(event);
  OnDelete(event);
}

void DesignerFrame::OnCopy(wxCommandEvent&) {
  const std::vector<std::size_t>& selected = canvas_->Selected().Indices();
  if (selected.empty()) return;
  // A clipboard that is busy is told in the status bar only; an exception from Copy goes to the
  // command's wrapper and its message box.
  if (!PutOnClipboard(document_.Copy(selected))) SetStatusText("The clipboard cannot be used");
}

void DesignerFrame::OnPaste(wxCommandEvent&) {
  const std::string text = ClipboardButtons();
  if (text.empty()) return SetStatusText("The clipboard holds no buttons");
  canvas_->Select(document_.Paste(text));
  Edited();
}

void DesignerFrame::OnDuplicate(wxCommandEvent&) {
  if (canvas_->Selected().Empty()) return;
  // The selection passes from the originals to their copies, so repeating the command copies the
  // newest ones.
  canvas_->Select(document_.Duplicate(canvas_->Selected().Indices()));
  Edited();
}

void DesignerFrame::OnDelete(wxCommandEvent&) {
  if (canvas_->Selected().Empty()) return;
  document_.Remove(canvas_->Selected().Indices());
  // The removed buttons' indices are no longer valid, so they must be gone before Edited looks up
  // the selection.
  canvas_->Select({});
  Edited();
}

void DesignerFrame::OnUpdateEdit(wxUpdateUIEvent& event) {
  switch (event.GetId()) {
    case wxID_UNDO:
      return event.Enable(document_.CanUndo());
    case wxID_REDO:
      return event.Enable(document_.CanRedo());
    default:
      return event.Enable(!canvas_->Selected().Empty());
  }
}

void DesignerFrame::OnUserGuide(wxCommandEvent&) {
  const std::string guide =
      platform::NativePath(settings::HelpDocumentPath(platform::FromUtf8(session_.Library().Path())));
  OpenOnDesktop(this, guide, "the user guide", true);
}

// The settings sheet asks its host window to open its help document.
void DesignerFrame::OnHelpRequest(wxHelpEvent& event) {
  OpenOnDesktop(this, event.GetString().utf8_string(), "the user guide", true);
}

void DesignerFrame::OnAbout(wxCommandEvent&) {
  wxAboutDialogInfo about;
  about.SetName("Adorio designer");
  about.SetVersion(ADORIO_VERSION);
  about.SetDescription(FromText(session_.Library().Description()));
  wxIcon icon;
  icon.CopyFromBitmap(ToolbarImage(session_.Library().ToolbarBitmap()));
  about.SetIcon(icon);
  wxAboutBox(about, this);
}

void DesignerFrame::OnCounts(wxCommandEvent&) {
  // Until something is published in this session, the project's own folder is taken; for a project
  // without a file that is empty.
  const std::string source = last_published_.empty() ? ProjectFolder() : last_published_;
  if (!counts_) {
    // The frame is the window's parent and destroys it, hence the plain pointer. Later calls
    // refresh this window instead of making another.
    counts_ = new CountsWindow(this, document_, source);
  } else {
    counts_->Refresh();
  }
  counts_->Show();
  counts_->Raise();
}

void DesignerFrame::Edited() {
  canvas_->Reload();
  UpdateTitle();
  ShowSelection();
}

void DesignerFrame::ShowSelection() {
  const std::vector<std::size_t>& selected = canvas_->Selected().Indices();
  if (selected.empty())
    return SetStatusText(wxString::Format("%d %%", static_cast<int>(canvas_->Zoom() * 100 + 0.5)), 1);
  platform::RECT all = document_.Buttons()[selected.front()].placed.bounds;
  for (std::size_t index : selected) {
    const platform::RECT& r = document_.Buttons()[index].placed.bounds;
    all = {std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
           std::max(all.bottom, r.bottom)};
  }
  const std::string what = selected.size() == 1 ? document_.Buttons()[selected.front()].placed.element_id
                                                : std::to_string(selected.size()) + " buttons";
  SetStatusText(FromUtf8(what) + wxString::Format(": %d, %d  %d x %d", all.left, all.top, all.right - all.left,
                                                  all.bottom - all.top),
                1);
}

bool DesignerFrame::MayReplace(const std::string& folder, const std::vector<std::string>& files) {
  std::string list;
  for (const std::string& name : files) list += "\n    " + name;
  wxMessageDialog ask(
      this,
      FromUtf8("Publishing would replace files in " + folder + " that it did not write:" + list + "\n\nReplace them?"),
      "Adorio designer", wxYES_NO | wxNO_DEFAULT | wxICON_WARNING);
  ask.SetYesNoLabels("&Replace", "&Cancel");
  return ask.ShowModal() == wxID_YES;
}

bool DesignerFrame::MayDiscard() {
  document_.Commit();
  if (!document_.Modified()) return true;
  const std::string name = document_.Path().empty() ? "the project" : document_.Path();
  wxMessageDialog ask(this, FromUtf8("Save the changes to " + name + "?"), "Adorio designer",
                      wxYES_NO | wxCANCEL | wxICON_QUESTION);
  ask.SetYesNoLabels("&Save", "&Don't save");
  switch (ask.ShowModal()) {
    case wxID_YES:
      return Save();
    case wxID_NO:
      return true;
    default:
      return false;
  }
}

void DesignerFrame::OnClose(wxCloseEvent& event) {
  // A close that cannot be refused, as when the desktop session is ending, goes ahead without the
  // question.
  if (event.CanVeto() && !MayDiscard()) {
    event.Veto();
    return;
  }
  // This handler replaces the default one, so it must destroy the frame itself. The toolkit puts
  // off the actual deletion until pending events are handled.
  Destroy();
}

void DesignerFrame::ShowError(const std::string& what, const std::exception& error) { ShowFailure(this, what, error); }

// Must run after whatever changes the path or the modified state, since the title is not updated
// by the document. A changed project reads "site.prj * - Adorio designer".
void DesignerFrame::UpdateTitle() {
  const std::string name =
      document_.Path().empty() ? "untitled" : std::filesystem::path(document_.Path()).filename().string();
  SetTitle(FromUtf8(name + (document_.Modified() ? " *" : "") + " - Adorio designer"));
}

}  // namespace host
