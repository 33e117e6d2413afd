// The designer's main window: the File, Edit, View and Help menus, the
// toolbar that adds buttons, and the design view of the open project.
#pragma once

#include <wx/fileconf.h>
#include <wx/filehistory.h>
#include <wx/frame.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/designer/design_document.h"

namespace host {

class PageCanvas;
class BrowserView;
class CountsWindow;

class DesignerFrame : public wxFrame {
 public:
  // Shows `project`, read from `path`; without one, an empty project that
  // Save writes to `path`.
  DesignerFrame(const HostSession& session, const std::string& path, std::optional<Project> project);
  ~DesignerFrame() override;

  static constexpr int kAddButton = wxID_HIGHEST + 1;
  static constexpr int kPublish = wxID_HIGHEST + 2;
  static constexpr int kViewInBrowser = wxID_HIGHEST + 3;
  static constexpr int kPublishWithStore = wxID_HIGHEST + 4;
  static constexpr int kGrid = wxID_HIGHEST + 5;
  static constexpr int kPlaceButton = wxID_HIGHEST + 6;
  static constexpr int kCounts = wxID_HIGHEST + 7;

  const DesignDocument& Document() const { return document_; }
  // Publishes into the folder the publish dialog gave, with its limit of
  // likes per address, asking first before files of the user's own are
  // replaced.
  void PublishTo(const std::string& folder, const std::optional<RedisStore>& store, std::optional<int> per_address);
  PageCanvas* Canvas() const { return canvas_; }
  // View > Counts, once opened.
  CountsWindow* Counts() const { return counts_; }

 private:
  void BuildMenu();
  void BuildEditMenu(wxMenuBar& bar);
  void BuildViewMenu(wxMenuBar& bar);
  void BuildHelpMenu(wxMenuBar& bar);
  void BuildToolbar();
  // Binds a command; its failure is told in a message headed `failed`, and the document kept.
  void BindCommand(const wxEventTypeTag<wxCommandEvent>& type, int id, void (DesignerFrame::*handler)(wxCommandEvent&),
                   const std::string& failed);
  void BindCommand(const wxEventTypeTag<wxCommandEvent>& type, int first, int last,
                   std::function<void(wxCommandEvent&)> handler, const std::string& failed);
  // A menu item and its command in one.
  void AppendCommand(wxMenu& menu, int id, const wxString& label, const wxString& help,
                     void (DesignerFrame::*handler)(wxCommandEvent&), const std::string& failed);

  void OnNew(wxCommandEvent& event);
  void OnOpen(wxCommandEvent& event);
  void OnSave(wxCommandEvent& event);
  void OnSaveAs(wxCommandEvent& event);
  void OnPublish(wxCommandEvent& event);
  void OnPublishWithStore(wxCommandEvent& event);
  void OnViewInBrowser(wxCommandEvent& event);
  void OnAddButton(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);
  void OnOpenRecent(wxCommandEvent& event);
  void OnUndo(wxCommandEvent& event);
  void OnRedo(wxCommandEvent& event);
  void OnCut(wxCommandEvent& event);
  void OnCopy(wxCommandEvent& event);
  void OnPaste(wxCommandEvent& event);
  void OnDuplicate(wxCommandEvent& event);
  void OnDelete(wxCommandEvent& event);
  void OnUserGuide(wxCommandEvent& event);
  void OnHelpRequest(wxHelpEvent& event);
  void OnAbout(wxCommandEvent& event);
  void OnCounts(wxCommandEvent& event);
  void OnUpdateEdit(wxUpdateUIEvent& event);

  // Reads `path` into the document; false when it cannot be read.
  bool OpenProject(const std::string& path);
  // The document changed from the frame: the view, title and status follow.
  void Edited();
  void ShowSelection();
  static std::unique_ptr<wxFileConfig> RecentProjects();
  // Adds the project to File > Open Recent and keeps the list at once.
  void Remember(const std::string& path);
  // Where the file dialogs start: the project's folder and name.
  std::string ProjectFolder() const;
  std::string ProjectName() const;

  // False when the user cancelled or saving failed.
  bool Save();
  bool SaveAs();
  // The file changed since it was read or written here: asks whether to overwrite it or reload it.
  bool OverwriteOrReload();
  // Asks before publishing replaces files of the user's own; true to go on.
  bool MayReplace(const std::string& folder, const std::vector<std::string>& files);
  // Asks to save unsaved changes; false when the user cancelled.
  bool MayDiscard();
  // Asks for the folder and the limit (the publish dialog), then publishes; a store address is
  // read by `store`.
  void Publish(const std::function<std::optional<RedisStore>()>& store);
  void ShowError(const std::string& what, const std::exception& error);
  void UpdateTitle();

  const HostSession& session_;
  DesignDocument document_;
  PageCanvas* canvas_;
  std::unique_ptr<BrowserView> browser_view_;
  CountsWindow* counts_ = nullptr;
  std::string last_published_;  // where Counts reads first
  wxFileHistory history_;
};

}  // namespace host
