#include "settings/icon_combobox.h"

#include <wx/dc.h>
#include <wx/graphics.h>

#include "platform/window/screen_metrics.h"
#include "platform/window/wx_colour.h"
#include "settings/icon_item_layout.h"
#include "settings/wx_text.h"

namespace settings {
namespace {

bool IsSelected(int flags) { return (flags & wxODCB_PAINTING_SELECTED) != 0; }

}  // namespace

int IconFontHeight(int dpi_y) { return (12 * dpi_y + 36) / 72; }

void DrawLineInBox(wxDC& dc, const wxString& text, const wxRect& box, int line_height) {
  const int top = box.y + (box.height - line_height) / 2;
  if (wxGraphicsContext* context = dc.GetGraphicsContext()) {
    // Straight onto the surface, with the font and colour the DC set there:
    // the DC itself would lay the text out a second time to track its bounds.
    context->PushState();
    context->Clip(box.x, box.y, box.width, box.height);
    context->DrawText(text, box.x, top);
    context->PopState();
    return;
  }
  wxDCClipper clip(dc, box);
  dc.DrawText(text, box.x, top);
}

CIconComboBox::CIconComboBox(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size)
    : wxOwnerDrawnComboBox(parent, id, wxString(), pos, size, 0, nullptr, wxCB_READONLY),
      ScreenDpi(platform::ScreenDpiX()) {
  // The open list keeps the keyboard on the box, and the sheet would take Escape as its Cancel.
  Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
    if (event.GetKeyCode() == WXK_ESCAPE && IsPopupShown()) return Dismiss();
    event.Skip();
  });
}

void CIconComboBox::SetLibrary(const platform::Text& library, const platform::Text& library_folder) {
  Library = library;
  LibraryFolder = library_folder;
  std::unique_ptr<LibraryGlyphs>& read = libraries_[library];
  if (!read) read = std::make_unique<LibraryGlyphs>(iconfont::Folders{library_folder, {}}, library);
  glyphs_ = read.get();
  icon_font_ = wxFont();  // made again, in the new library's family, at the next drawn entry
}

wxCoord CIconComboBox::OnMeasureItem(size_t) const { return IconItemLayout::AtDpi(ScreenDpi).item_height; }

void CIconComboBox::OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const {
  const bool selected = IsSelected(flags);
  dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(platform::SysColour(selected ? platform::SysColor::Highlight : platform::SysColor::Window)));
  dc.DrawRectangle(rect);
  dc.SetTextForeground(
      platform::SysColour(selected ? platform::SysColor::HighlightText : platform::SysColor::WindowText));
  if (item == wxNOT_FOUND) {
    // A dotted frame on the rectangle's own edge, as the classic focus mark.
    dc.SetPen(wxPen(dc.GetTextForeground(), 1, wxPENSTYLE_DOT));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(rect);
  }
}

void CIconComboBox::OnDrawItem(wxDC& dc, const wxRect& rect, int item, int) const {
  if (item == wxNOT_FOUND) return;
  const IconItemLayout layout = IconItemLayout::AtDpi(ScreenDpi);
  const wxString name = GetString(static_cast<unsigned>(item));
  if (item > 0 && glyphs_) {
    const wxFont list_font = dc.GetFont();
    const int dpi_y = dc.GetPPI().y;
    const wxFont& icon_font = IconFont(IconFontHeight(dpi_y), dpi_y);
    dc.SetFont(icon_font);
    const wxRect glyph_box(rect.x + layout.glyph_left, rect.y, layout.glyph_width, rect.height);
    DrawLineInBox(dc, ToWx(glyphs_->Glyph(FromWx(name))), glyph_box, LineHeight(dc, icon_font));
    dc.SetFont(list_font);
  }
  DrawLineInBox(dc, name, wxRect(rect.x + layout.name_left, rect.y, rect.width, rect.height),
                LineHeight(dc, dc.GetFont()));
}

int CIconComboBox::LineHeight(wxDC& dc, const wxFont& font) const {
  for (const auto& [measured, height] : line_heights_) {
    if (measured == font) return height;
  }
  line_heights_.emplace_back(font, dc.GetCharHeight());
  return line_heights_.back().second;
}

const wxFont& CIconComboBox::IconFont(int height, int dpi_y) const {
  if (!icon_font_.IsOk() || icon_font_height_ != height) {
    // A pixel size here would be the whole line's; the character height is set through points.
    icon_font_ = wxFont(wxFontInfo(height * 72.0 / dpi_y).FaceName(ToWx(glyphs_->FamilyName())));
    icon_font_height_ = height;
  }
  return icon_font_;
}

}  // namespace settings
