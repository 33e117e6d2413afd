// The designer's main window: the File menu, the toolbar that adds buttons,
// and the design view of the open project.
#pragma once

#include <wx/frame.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/designer/design_document.h"

namespace host {

class PageCanvas;
class BrowserView;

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

  const DesignDocument& Document() const { return document_; }
  PageCanvas* Canvas() const { return canvas_; }

 private:
  void BuildMenu();
  void BuildToolbar();
  // Binds a command; its failure is told in a message headed `failed`, and the document kept.
  void BindCommand(const wxEventTypeTag<wxCommandEvent>& type, int id, void (DesignerFrame::*handler)(wxCommandEvent&),
                   const std::string& failed);

  void OnNew(wxCommandEvent& event);
  void OnOpen(wxCommandEvent& event);
  void OnSave(wxCommandEvent& event);
  void OnSaveAs(wxCommandEvent& event);
  void OnPublish(wxCommandEvent& event);
  void OnPublishWithStore(wxCommandEvent& event);
  void OnViewInBrowser(wxCommandEvent& event);
  void OnAddButton(wxCommandEvent& event);
  void OnClose(wxCloseEvent& event);

  // False when the user cancelled or saving failed.
  bool Save();
  bool SaveAs();
  // The file changed since it was read or written here: asks whether to overwrite it or reload it.
  bool OverwriteOrReload();
  // Asks to save unsaved changes; false when the user cancelled.
  bool MayDiscard();
  // Asks for the folder, then publishes; a store address is read by `store`.
  void Publish(const std::function<std::optional<RedisStore>()>& store);
  void ShowError(const std::string& what, const std::exception& error);
  void UpdateTitle();

  const HostSession& session_;
  DesignDocument document_;
  PageCanvas* canvas_;
  std::unique_ptr<BrowserView> browser_view_;
};

}  // namespace host
