// Takes the user guide's pictures of the settings sheet on a virtual display:
//   guide_pictures FONT_LIBRARY_FOLDER OUTPUT_FOLDER
// OUTPUT_FOLDER/settings.png       the sheet on a new button
// OUTPUT_FOLDER/colour-popup.png   the same with the Text colour's palette open
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstdio>
#include <filesystem>

#include "extension/pagewright_extension.h"
#include "platform/application_fonts.h"
#include "platform/window/window.h"
#include "settings/settings_template.h"
#include "settings/tests/dialog_driver.h"
#include "settings/tests/font_library_fixture.h"

namespace {

using namespace settings::tests;

bool TakePictures(const std::filesystem::path& font_library, const std::filesystem::path& out) {
  bool taken = false;
  DialogDriver driver([&](wxDialog& sheet) {
    SavePicture(sheet, out / "settings.png");
    wxWindow& text_colour = *sheet.FindWindow(settings::IDC_TEXT_COLOR);
    SendKey(text_colour, WXK_SPACE);
    if (wxWindow* palette = OpenPalette(text_colour)) {
      for (int step = 0; step < 3; ++step) SendKey(*palette, WXK_RIGHT);
      SavePicture(sheet.GetScreenRect().Union(palette->GetScreenRect()), out / "colour-popup.png");
      SendKey(*palette, WXK_ESCAPE);
      taken = true;
    }
    Press(sheet, wxID_CANCEL);
  });
  wxFrame* host_window = new wxFrame(nullptr, wxID_ANY, "Designer");
  platform::Window parent{host_window};
  CPagewrightExtension button;
  const platform::Text folder = platform::FromUtf8(font_library.string() + "/");
  button.SetFontLibraryFolder(folder.c_str(), u"");
  button.Properties(&parent);
  host_window->Destroy();
  return taken;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: guide_pictures FONT_LIBRARY_FOLDER OUTPUT_FOLDER\n");
    return 2;
  }
  platform::AddApplicationFonts(argv[1]);
  RegisterTestFonts();  // a stand-in for the "Arial" a new button names
  wxApp::SetInstance(new wxApp);
  int wx_argc = 1;  // the operands are ours, not the toolkit's
  if (!wxEntryStart(wx_argc, argv) || !wxTheApp->CallOnInit()) return 2;
  const bool taken = TakePictures(argv[1], argv[2]);
  wxTheApp->OnExit();
  wxEntryCleanup();
  if (!taken) std::fprintf(stderr, "guide_pictures: the colour palette did not open\n");
  return taken ? 0 : 1;
}
