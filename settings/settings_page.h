// The page "Settings" of the property sheet: the button's texts, text font,
// colours, alignment and padding, and its icon.
#pragma once

#include <wx/panel.h>

#include "settings/settings_values.h"

class wxChoice;

namespace colorpicker {
class CColorPicker;
}

namespace settings {

class CDataExchange;
class CFontCombobox;
class CIconComboBox;
class CUpDownControl;
struct TemplateControl;

class CSettingsPage : public wxPanel, public SettingsValues {
 public:
  explicit CSettingsPage(wxWindow* parent);

  // Fills and selects the lists and puts the values into the controls.
  // True: the first control in tab order gets the focus.
  bool OnInitDialog();
  void DoDataExchange(CDataExchange& exchange);
  // Into and out of the controls; out fails (false) when a number field
  // holds no whole number, which the user has then been told.
  bool TransferDataToWindow() override;
  bool TransferDataFromWindow() override;

  void FillIconNames();

  // The sheet's Help request.
  // `host`: the host's window, asked first to open the help document.
  void OnHelp(wxWindow* host);

  // The control the page puts the focus on when it opens.
  wxWindow* FirstControl() const;

 private:
  wxWindow* MakeControl(const TemplateControl& row, const wxRect& place);
  bool Exchange(bool save_and_validate);
  void FillSizeList();
  void FillLibraryList();

  void OnSelchangeLibrary(wxCommandEvent& event);
  void OnSelchangeIconName(wxCommandEvent& event);
  void OnSelchangeFont(wxCommandEvent& event);
  void OnSelchangeSize(wxCommandEvent& event);

  CUpDownControl* m_iconSizeSpin = nullptr;
  wxChoice* m_sizeList = nullptr;
  CFontCombobox* m_fontList = nullptr;
  wxChoice* m_libraryList = nullptr;
  CIconComboBox* m_iconNames = nullptr;
  CUpDownControl* m_paddingSpin = nullptr;
  colorpicker::CColorPicker* m_hoverColor = nullptr;
  colorpicker::CColorPicker* m_iconColor = nullptr;
  colorpicker::CColorPicker* m_textColor = nullptr;
};

}  // namespace settings
