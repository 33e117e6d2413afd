// The icon-name list: each glyph name with its glyph in front, drawn in the
// library's own font, so that an icon is picked by its look.
#pragma once

#include <wx/font.h>
#include <wx/odcombo.h>

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "settings/library_glyphs.h"

namespace settings {

class CIconComboBox : public wxOwnerDrawnComboBox {
 public:
  CIconComboBox(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size);

  // Hands over the library whose glyphs the entries show. Each library is
  // read once in the list's life.
  void SetLibrary(const platform::Text& library, const platform::Text& library_folder);
  const LibraryGlyphs& Glyphs() const { return *glyphs_; }

  std::int32_t ScreenDpi;  // horizontal, read once when the list is made
  platform::Text Library;
  platform::Text LibraryFolder;

 protected:
  wxCoord OnMeasureItem(size_t item) const override;
  void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override;
  void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override;

 private:
  const wxFont& IconFont(int height, int dpi_y) const;
  int LineHeight(wxDC& dc, const wxFont& font) const;

  std::map<platform::Text, std::unique_ptr<LibraryGlyphs>> libraries_;
  const LibraryGlyphs* glyphs_ = nullptr;
  mutable wxFont icon_font_;  // of glyphs_' family; unset until an entry is drawn
  mutable int icon_font_height_ = 0;
  // Line heights of the fonts drawn with, measured once each.
  mutable std::vector<std::pair<wxFont, int>> line_heights_;
};

// The character height of the icon font in pixels: 12 points at the drawing
// surface's vertical resolution.
int IconFontHeight(int dpi_y);

// Draws `text` on one line of the dc's font, `line_height` high, vertically
// centred in `box` and clipped to it, from the box's left edge.
void DrawLineInBox(wxDC& dc, const wxString& text, const wxRect& box, int line_height);

}  // namespace settings
