// View > Counts: each button's likes as a bar chart, read from the publish
// folder or the site's address, refreshed on demand, with Export CSV.
#pragma once

#include <wx/dialog.h>

#include <string>

#include "host/counts/count_report.h"
#include "host/designer/design_document.h"

class wxTextCtrl;
class wxStaticText;
class wxScrolledWindow;

namespace host {

class CountsWindow : public wxDialog {
 public:
  // `source` is where the counts are read first: a publish folder or a site's address.
  CountsWindow(wxWindow* parent, const DesignDocument& document, const std::string& source);

  // Reads the counts afresh; a source that cannot be read is told in the window.
  void Refresh(const std::string& source);
  // Reads again from the source the window shows.
  void Refresh();
  // Writes the counts as CSV; false, told in the window, when it cannot.
  bool ExportCsv(const std::string& path);
  const CountReport& Report() const { return report_; }
  wxString Problem() const;

 private:
  void OnPaintChart(wxPaintEvent& event);

  const DesignDocument& document_;
  CountReport report_;
  wxTextCtrl* source_;
  wxStaticText* problem_;
  wxScrolledWindow* chart_;
};

}  // namespace host
