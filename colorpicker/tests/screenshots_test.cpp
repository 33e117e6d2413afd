// Pictures of the picker buttons and the open palette, for a person to look
// at: written as PNG files under the build folder's screenshots/.
#include <wx/filename.h>
#include <wx/imagpng.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include "colorpicker/color_picker.h"
#include "colorpicker/color_popup.h"
#include "message_recorder.h"
#include "platform/window/visual_styles.h"

namespace colorpicker {
namespace {

// The full-path flag creates missing parent folders and accepts a folder that already exists, so
// every shot can call this, whichever test runs first.
wxString ShotPath(const wxString& name) {
  wxFileName::Mkdir(ADORIO_SCREENSHOT_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
  return wxString(ADORIO_SCREENSHOT_DIR) + "/" + name;
}

void SaveScreen(const wxRect& area, const wxString& name) {
  // wxImage owns its handlers and keeps them for the whole process, so PNG is added only once
  // across the tests.
  if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
  // A failed assertion leaves only this function; the calling test goes on to its next picture.
  ASSERT_TRUE(CaptureScreen(area).SaveFile(ShotPath(name), wxBITMAP_TYPE_PNG)) << name;
}

class Screenshots : public WindowTest {
 protected:
  // Three pickers with captions: plain, focused and disabled.
  void PlacePickers() {
    const struct {
      const char* caption;
      COLORREF color;
    } rows[] = {{"Text", 0x4F4F2F}, {"Icon", 0x0000FF}, {"Icon - hover", 0x00A5FF}};
    for (int row = 0; row < 3; ++row) {
      new wxStaticText(window, wxID_ANY, rows[row].caption, wxPoint(16, 24 + 36 * row));
      pickers[row] = new CColorPicker(window, 151 + 4 * row, wxPoint(120, 20 + 36 * row), wxSize(72, 21));
      pickers[row]->SetColor(rows[row].color);
    }
    pickers[1]->SetFocus();
    pickers[2]->Disable();
    // The condition never holds, so this pumps for the full second and gives the controls time to
    // reach the screen before a capture.
    PumpUntil([] { return false; });
  }
  // Not owned here: the pickers are children of the window and are destroyed with it.
  CColorPicker* pickers[3] = {};
};

TEST_F(Screenshots, Pickers) {
  for (bool themed : {true, false}) {
    platform::SetAppThemed(themed);
    PlacePickers();
    SaveScreen(window->GetScreenRect().Intersect(wxRect(window->GetScreenPosition(), wxSize(260, 140))),
               themed ? "pickers.png" : "pickers_classic.png");
    // The next round puts its pickers at the same places, so these have to go first.
    for (CColorPicker* picker : pickers) picker->Destroy();
    platform::SetAppThemed(std::nullopt);
  }
}

TEST_F(Screenshots, OpenPopup) {
  PlacePickers();
  pickers[0]->SetColor(0xFF00FF);  // Magenta: its cell shows the chosen mark
  pickers[0]->DropDown();
  CColorPopup* popup = nullptr;
  // The popup is looked up by type among the picker's children; if there is none, the assertion
  // ends the test before the null pointer is used.
  for (wxWindow* child : pickers[0]->GetChildren())
    if (auto* found = dynamic_cast<CColorPopup*>(child)) popup = found;
  ASSERT_TRUE(popup);
  // By the rules of NextPosition, a start at kNothing would lead through the custom box, 0, 14, 15
  // and 16 to 30.
  for (int key : {WXK_DOWN, WXK_DOWN, WXK_DOWN, WXK_RIGHT, WXK_RIGHT, WXK_DOWN}) SendKey(popup, key);
  PumpUntil([] { return false; });
  wxRect area = popup->GetScreenRect();
  area.Inflate(4);
  SaveScreen(area, "popup.png");
  SaveScreen(wxRect(0, 0, 700, 500), "popup_below_picker.png");

  // The real pointer resting on a cell brings up its name.
  wxUIActionSimulator user;
  // An offset of 9 is the middle of an 18-pixel cell at 96 dpi.
  user.MouseMove(popup->ClientToScreen(CellRect(54, popup->Metrics()).GetPosition() + wxPoint(9, 9)));
  // Events are pumped during the wait, because a tooltip timer cannot fire while the thread only
  // sleeps.
  const wxLongLong until = wxGetLocalTimeMillis() + 2500;
  while (wxGetLocalTimeMillis() < until) {
    Pump();
    wxMilliSleep(20);
  }
  SaveScreen(wxRect(0, 0, 700, 500), "popup_tooltip.png");
  SendKey(popup, WXK_ESCAPE);
}

TEST_F(Screenshots, OpenPopupAt192Dpi) {
  platform::ScreenMetrics metrics = kClassicMetrics;
  metrics.dpi_x = metrics.dpi_y = 192;
  // Has to come before DropDown so that the popup opens at the doubled resolution; TearDown resets
  // it.
  platform::SetScreenMetrics(metrics);
  PlacePickers();
  // PlacePickers leaves this picker disabled.
  pickers[2]->Enable();
  pickers[2]->SetColor(0x123456);  // in no cell: the custom box shows the chosen mark
  pickers[2]->DropDown();
  PumpUntil([] { return false; });
  SaveScreen(wxRect(0, 0, 700, 600), "popup_192dpi.png");
  for (wxWindow* child : pickers[2]->GetChildren())
    if (auto* popup = dynamic_cast<CColorPopup*>(child)) SendKey(popup, WXK_ESCAPE);
}

}  // namespace
}  // namespace colorpicker
