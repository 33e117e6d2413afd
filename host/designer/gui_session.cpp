#include "host/designer/gui_session.h"

#include <wx/app.h>
#include <wx/image.h>
#include <wx/init.h>

#include <cstdlib>
#include <stdexcept>

#include "host/designer/assert_report.h"
#include "host/system/virtual_display.h"
#include "platform/application_fonts.h"

namespace host {

GuiSession::GuiSession(const HostFolders& folders) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) display_ = std::make_unique<VirtualDisplay>();
  // Before the first font is used, so that the desktop's text drawing finds them.
  platform::AddApplicationFonts(folders.font_library);
  platform::AddApplicationFonts(folders.font_awesome);
  setenv("NO_AT_BRIDGE", "1", 0);  // no accessibility bus to look for on a virtual display
  // Scrollbars that stay in sight: GTK's overlay ones fade away, and a page
  // zoomed beyond the window looks cut off until one scrolls. A user's own choice stands.
  setenv("GTK_OVERLAY_SCROLLING", "0", 0);

  static char program[] = "adorio-host";
  static char* argv[] = {program, nullptr};
  int argc = 1;
  wxApp::SetInstance(new wxApp);
  if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) {
    wxEntryCleanup();
    throw std::runtime_error("cannot start the user interface (is DISPLAY a reachable X display?)");
  }
  wxInitAllImageHandlers();
}

GuiSession::~GuiSession() {
  wxTheApp->OnExit();
  wxEntryCleanup();
}

void GuiSession::Run() {
  wxTheApp->OnRun();
  ThrowKeptAssert();
}

}  // namespace host
