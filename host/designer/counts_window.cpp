#include "host/designer/counts_window.h"

#include <wx/button.h>
#include <wx/dcbuffer.h>
#include <wx/filedlg.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <sstream>

#include "host/counts/count_file.h"
#include "host/counts/count_source.h"
#include "host/designer/count_chart.h"
#include "host/system/safe_files.h"

namespace host {

CountsWindow::CountsWindow(wxWindow* parent, const DesignDocument& document, const std::string& source)
    : wxDialog(parent, wxID_ANY, "Counts", wxDefaultPosition, wxSize(780, 520),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      document_(document) {
  auto* column = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(this, wxID_ANY, "Publish folder or site address:"), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT,
           8);
  source_ = new wxTextCtrl(this, wxID_ANY, wxString::FromUTF8(source), wxDefaultPosition, wxDefaultSize,
                           wxTE_PROCESS_ENTER, wxDefaultValidator, "source");
  row->Add(source_, 1, wxALIGN_CENTER_VERTICAL);
  auto* refresh = new wxButton(this, wxID_REFRESH, "&Refresh");
  row->Add(refresh, 0, wxLEFT, 8);
  column->Add(row, 0, wxEXPAND | wxALL, 10);
  problem_ = new wxStaticText(this, wxID_ANY, "");
  column->Add(problem_, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
  chart_ = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxSize(740, 360));
  chart_->SetBackgroundStyle(wxBG_STYLE_PAINT);
  chart_->SetScrollRate(0, 10);
  column->Add(chart_, 1, wxEXPAND | wxALL, 10);
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->Add(new wxButton(this, wxID_SAVEAS, "&Export CSV..."));
  buttons->AddStretchSpacer();
  buttons->Add(new wxButton(this, wxID_CLOSE, "&Close"));
  column->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
  SetSizer(column);

  auto refresh_now = [this](wxCommandEvent&) { Refresh(); };
  Bind(wxEVT_BUTTON, refresh_now, wxID_REFRESH);
  source_->Bind(wxEVT_TEXT_ENTER, refresh_now);
  Bind(
      wxEVT_BUTTON,
      [this](wxCommandEvent&) {
        wxFileDialog dialog(this, "Export the counts", "", "counts.csv", "CSV files (*.csv)|*.csv",
                            wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() == wxID_OK) ExportCsv(dialog.GetPath().utf8_string());
      },
      wxID_SAVEAS);
  Bind(
      wxEVT_BUTTON, [this](wxCommandEvent&) { Hide(); }, wxID_CLOSE);
  chart_->Bind(wxEVT_PAINT, &CountsWindow::OnPaintChart, this);
  if (!source.empty()) Refresh(source);
}

void CountsWindow::Refresh() { Refresh(source_->GetValue().utf8_string()); }

void CountsWindow::Refresh(const std::string& source) {
  source_->ChangeValue(wxString::FromUTF8(source));
  try {
    wxBusyCursor busy;  // a site may take its time to answer
    report_ = MakeCountReport(document_.Snapshot());
    bool found = ReadCounts(source, report_);
    problem_->SetLabel(found ? "" : "No likes yet: " + wxString::FromUTF8(source) + " has no count file.");
  } catch (const std::exception& error) {
    report_ = MakeCountReport(document_.Snapshot());
    problem_->SetLabel("Cannot read the counts: " + wxString::FromUTF8(error.what()));
  }
  chart_->SetVirtualSize(1, CountChartSize(report_).second);  // as wide as the window; rows scroll
  chart_->Refresh();
  Layout();
}

bool CountsWindow::ExportCsv(const std::string& path) {
  try {
    std::ostringstream csv;
    WriteCountCsv(report_, csv);
    ReplaceFile(path, csv.str(), Kept{});
    return true;
  } catch (const std::exception& error) {
    problem_->SetLabel("Cannot export: " + wxString::FromUTF8(error.what()));
    return false;
  }
}

wxString CountsWindow::Problem() const { return problem_->GetLabel(); }

void CountsWindow::OnPaintChart(wxPaintEvent&) {
  wxAutoBufferedPaintDC dc(chart_);
  dc.SetBackground(*wxWHITE_BRUSH);
  dc.Clear();
  // Shifts the drawing by the scroll position; without it the top rows would show however far the
  // window is scrolled.
  chart_->DoPrepareDC(dc);
  // At most 720 pixels wide: a client area of 600 gives a chart of 600, one of 1000 still 720.
  DrawCountChart(dc, report_, std::min(CountChartSize(report_).first, chart_->GetClientSize().x));
}

}  // namespace host
