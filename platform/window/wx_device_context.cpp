#include "platform/window/wx_device_context.h"

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/settings.h>

#include <algorithm>
#include <cmath>

#include "platform/font_metrics.h"
#include "platform/text_line.h"
#include "platform/window/wx_colour.h"

namespace platform {
namespace {

wxString ToWx(std::u16string_view text) { return wxString::FromUTF8(ToUtf8(text)); }

Text FromWx(const wxString& text) { return FromUtf8(text.utf8_string()); }

// A font of the em FontMetrics finds for the description (the character
// height, or the em that fits a cell height). wx's own pixel sizes fit the
// whole line into the height instead, so the em goes in as points at the DC's resolution.
wxFont MakeFont(const LOGFONTW& d, int dc_dpi) {
  const int em = FontMetrics(d).EmPixels();
  return wxFont(wxFontInfo(std::max(em, 1) * 72.0 / (dc_dpi > 0 ? dc_dpi : 96))
                    .FaceName(ToWx(FaceName(d)))
                    .Weight(d.lfWeight ? d.lfWeight : wxFONTWEIGHT_NORMAL)
                    .Italic(d.lfItalic != 0)
                    .Underlined(d.lfUnderline != 0)
                    .Strikethrough(d.lfStrikeOut != 0));
}

LOGFONTW Describe(const wxFont& font, int dpi) {
  LOGFONTW d{};
  d.lfHeight = -MulDiv(font.IsOk() ? font.GetPointSize() : 8, dpi, 72);
  d.lfWeight = font.IsOk() ? font.GetNumericWeight() : 400;
  d.lfItalic = font.IsOk() && font.GetStyle() != wxFONTSTYLE_NORMAL;
  d.lfCharSet = DEFAULT_CHARSET;
  SetFaceName(d, FromWx(font.IsOk() ? font.GetFaceName() : wxString()).c_str());
  return d;
}

}  // namespace

struct WxDeviceContext::WxFont : FontObject {
  WxFont(const LOGFONTW& d, wxFont made) : FontObject{d}, font(std::move(made)) {}
  wxFont font;
};

WxDeviceContext::WxDeviceContext(wxDC& dc, int dpi)
    : dc_(dc),
      dpi_(dpi),
      text_color_(FromWxColour(dc.GetTextForeground())),
      bk_mode_(dc.GetBackgroundMode() == wxBRUSHSTYLE_TRANSPARENT ? TRANSPARENT : OPAQUE),
      fonts_(std::make_unique<WxFont>(Describe(dc.GetFont(), dpi), dc.GetFont())) {}

WxDeviceContext::~WxDeviceContext() = default;

LOGFONTW WxDeviceContext::GetStockGuiFont() {
  return Describe(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT), dpi_);
}

int WxDeviceContext::GetDeviceCaps(int index) { return index == LOGPIXELSY ? dpi_ : 0; }

HFONT WxDeviceContext::CreateFontIndirect(const LOGFONTW& description) {
  // On a surface of more pixels than the window's (GDK_SCALE=2), the DC
  // reports the finer resolution but draws in window pixels: the font's size
  // goes in those, so that the text grows with the rest of the window.
  const double dpi = dc_.GetPPI().y / std::max(dc_.GetContentScaleFactor(), 1.0);
  return fonts_.Add(std::make_unique<WxFont>(description, MakeFont(description, static_cast<int>(std::lround(dpi)))));
}

HFONT WxDeviceContext::SelectObject(HFONT font) {
  HFONT previous = fonts_.Select(font);
  if (previous) dc_.SetFont(fonts_.Selected()->font);
  return previous;
}

bool WxDeviceContext::DeleteObject(HFONT font) { return fonts_.Delete(font); }

COLORREF WxDeviceContext::SetTextColor(COLORREF color) {
  const COLORREF previous = text_color_;
  text_color_ = color & 0xFFFFFF;
  dc_.SetTextForeground(ToWxColour(color));
  return previous;
}

int WxDeviceContext::SetBkMode(int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  const int previous = bk_mode_;
  bk_mode_ = mode;
  dc_.SetBackgroundMode(mode == TRANSPARENT ? wxBRUSHSTYLE_TRANSPARENT : wxBRUSHSTYLE_SOLID);
  return previous;
}

bool WxDeviceContext::GetTextExtentPoint32(const char16_t* text, int length, SIZE* size) {
  if (!text || length < 0 || !size) return false;
  *size = Measure(DrawnText(text, length));
  return true;
}

int WxDeviceContext::DrawText(const char16_t* text, int length, const RECT* rect, unsigned format) {
  if (!text || !rect) return 0;
  TextLine line =
      LayOutLine(DrawnText(text, length), *rect, format, [this](std::u16string_view t) { return Measure(t); });
  if (line.shown.empty()) return 0;
  const int width = Saturated(std::int64_t{rect->right} - rect->left);
  const int height = Saturated(std::int64_t{rect->bottom} - rect->top);
  if (width <= 0 || height <= 0) return line.extent.cy;  // clipped away whole
  wxDCClipper clip(dc_, wxRect(rect->left, rect->top, width, height));
  dc_.DrawText(ToWx(line.shown), line.x, line.y);
  return line.extent.cy;
}

SIZE WxDeviceContext::Measure(std::u16string_view text) const {
  wxCoord width = 0, height = 0;
  dc_.GetTextExtent(ToWx(text), &width, &height);
  return {width, height};
}

}  // namespace platform
