// View > Counts: each button's likes as a bar chart (Totals), or the likes
// each gained per day over the last days (By day), read from the publish
// folder or the site's address, refreshed on demand, with Export CSV.
#pragma once

#include <wx/dialog.h>

#include <string>

#include "host/counts/count_report.h"
#include "host/counts/days_report.h"
#include "host/designer/design_document.h"

class wxChoice;
class wxSpinCtrl;
class wxTextCtrl;
class wxStaticText;
class wxScrolledWindow;
class wxSizer;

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
  const DaysReport& ByDay() const { return days_; }
  bool ShowsByDay() const;
  wxString Problem() const;

 private:
  // Totals or By day, and the days By day shows.
  wxSizer* ViewRow();
  void ReadByDay(const std::string& source);
  void ReadTotals(const std::string& source);
  std::pair<int, int> ChartSize() const;
  void OnPaintChart(wxPaintEvent& event);

  const DesignDocument& document_;
  CountReport report_;
  DaysReport days_;
  wxChoice* view_;
  wxSpinCtrl* day_count_;
  wxTextCtrl* source_;
  wxStaticText* problem_;
  wxScrolledWindow* chart_;
};

}  // namespace host
