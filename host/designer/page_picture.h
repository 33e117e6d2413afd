// The page as the design view shows it: white, every button drawn by the
// extension at its rectangle.
#pragma once

#include <string>
#include <vector>

#include "host/project/host_session.h"

class wxBitmap;
class wxDC;

namespace host {

// From (0,0) to 20 pixels beyond the farthest right and bottom edge.
platform::RECT PageExtent(const std::vector<platform::RECT>& bounds);

// Each object draws itself through a device context over `dc` that answers `dpi`.
void DrawButtons(wxDC& dc, int dpi, const std::vector<std::pair<platform::RECT, CPagewrightExtension*>>& buttons);

// Writes the bitmap as PNG, through a temporary file renamed into place.
// Throws std::runtime_error when it cannot be written.
void WritePng(const wxBitmap& bitmap, const std::string& path);

// Writes the page as PNG, as a screen of `dpi` shows it: 1.5 times as large
// at 144 as at 96. Through a temporary file renamed into place.
// Throws std::runtime_error when it cannot be written.
void WritePagePicture(const HostSession& session, const Project& project, const std::string& path, int dpi);

}  // namespace host
