/*
 * Turns a saved project into a PNG of its page, keeping a GUI session alive while the buttons are
 * drawn.
 */
#include "host/designer/preview_command.h"

#include "host/designer/gui_session.h"
#include "host/designer/page_picture.h"

namespace host {

void RunPreviewCommand(const HostSession& session, const std::string& project_path, const std::string& picture_path,
                       int dpi) {
  Project project = LoadProject(project_path);
  GuiSession gui(session.Folders());
  WritePagePicture(session, project, picture_path, dpi);
}

}  // namespace host
