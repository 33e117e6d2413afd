#include "platform/testing/recording_device_context.h"

#include <array>
#include <cstdio>

#include "platform/color_ref.h"

namespace platform {
namespace {

std::string Quoted(std::u16string_view text) { return "\"" + ToUtf8(text) + "\""; }

std::string Hex(COLORREF color) { return ToUtf8(platform::ColorText(color)); }

std::string ModeName(int mode) {
  return mode == TRANSPARENT ? "TRANSPARENT" : mode == OPAQUE ? "OPAQUE" : std::to_string(mode);
}

std::string Rect(const RECT& r) {
  return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + ")";
}

std::string FormatNames(unsigned format) {
  static constexpr std::array<std::pair<unsigned, const char*>, 3> kFlags{{
      {DT_CENTER, "DT_CENTER"},
      {DT_VCENTER, "DT_VCENTER"},
      {DT_SINGLELINE, "DT_SINGLELINE"},
  }};
  std::string names = format & DT_CENTER ? "" : "DT_LEFT";
  unsigned named = 0;
  for (auto [flag, name] : kFlags) {
    if (!(format & flag)) continue;
    names += (names.empty() ? "" : "|") + std::string(name);
    named |= flag;
  }
  if (format & DT_END_ELLIPSIS) {
    names += "|DT_END_ELLIPSIS";
    named |= DT_END_ELLIPSIS;
  }
  if (format & ~named) {
    char rest[16];
    std::snprintf(rest, sizeof rest, "|0x%X", format & ~named);
    names += rest;
  }
  return names;
}

// The fields that differ from zero, beyond face, height, weight and italic.
std::string OtherFields(const LOGFONTW& f) {
  const std::array<std::pair<const char*, int>, 10> fields{{
      {"width", f.lfWidth},
      {"escapement", f.lfEscapement},
      {"orientation", f.lfOrientation},
      {"underline", f.lfUnderline},
      {"strikeout", f.lfStrikeOut},
      {"charset", f.lfCharSet},
      {"outprecision", f.lfOutPrecision},
      {"clipprecision", f.lfClipPrecision},
      {"quality", f.lfQuality},
      {"pitchandfamily", f.lfPitchAndFamily},
  }};
  std::string text;
  for (auto [name, value] : fields) {
    if (value) text += " " + std::string(name) + "=" + std::to_string(value);
  }
  return text;
}

}  // namespace

LOGFONTW ClassicGuiFont() {
  LOGFONTW font{};
  font.lfHeight = -11;
  font.lfWeight = 400;
  font.lfCharSet = DEFAULT_CHARSET;
  SetFaceName(font, u"MS Shell Dlg");
  return font;
}

RecordingDeviceContext::RecordedFont::RecordedFont(const LOGFONTW& d, std::string font_name)
    : FontObject{d}, name(std::move(font_name)), metrics(d) {}

RecordingDeviceContext::RecordingDeviceContext(int dpi, const LOGFONTW& stock_font)
    : dpi_(dpi), fonts_(std::make_unique<RecordedFont>(stock_font, "stock")) {}

RecordingDeviceContext::~RecordingDeviceContext() = default;

LOGFONTW RecordingDeviceContext::GetStockGuiFont() {
  Record("GetStockGuiFont");
  return fonts_.First().description;
}

int RecordingDeviceContext::GetDeviceCaps(int index) {
  const int value = index == LOGPIXELSY ? dpi_ : 0;
  Record("GetDeviceCaps " + std::string(index == LOGPIXELSY ? "LOGPIXELSY" : std::to_string(index)) + " = " +
         std::to_string(value));
  return value;
}

HFONT RecordingDeviceContext::CreateFontIndirect(const LOGFONTW& d) {
  RecordedFont* font = fonts_.Add(std::make_unique<RecordedFont>(d, "font" + std::to_string(++created_)));
  Record("CreateFontIndirect " + Quoted(FaceName(d)) + " height=" + std::to_string(d.lfHeight) + " weight=" +
         std::to_string(d.lfWeight) + " italic=" + std::to_string(d.lfItalic) + OtherFields(d) + " = " + font->name);
  return font;
}

HFONT RecordingDeviceContext::SelectObject(HFONT font) {
  HFONT previous = fonts_.Select(font);
  Record("SelectObject " + NameOf(font) + " = " + NameOf(previous));
  return previous;
}

bool RecordingDeviceContext::DeleteObject(HFONT font) {
  const std::string name = NameOf(font);
  const bool deleted = fonts_.Delete(font);
  Record("DeleteObject " + name + " = " + (deleted ? "1" : "0"));
  return deleted;
}

COLORREF RecordingDeviceContext::SetTextColor(COLORREF color) {
  const COLORREF previous = text_color_;
  text_color_ = color & 0xFFFFFF;
  Record("SetTextColor " + Hex(color) + " = " + Hex(previous));
  return previous;
}

int RecordingDeviceContext::SetBkMode(int mode) {
  const int previous = bk_mode_;
  if (mode == TRANSPARENT || mode == OPAQUE) bk_mode_ = mode;
  Record("SetBkMode " + ModeName(mode) + " = " + ModeName(previous));
  return mode == TRANSPARENT || mode == OPAQUE ? previous : 0;
}

bool RecordingDeviceContext::GetTextExtentPoint32(const char16_t* text, int length, SIZE* size) {
  if (!text || length < 0 || !size) return false;
  *size = Measure(DrawnText(text, length));
  Record("GetTextExtentPoint32 " + Quoted(DrawnText(text, length)) + " = " + std::to_string(size->cx) + "x" +
         std::to_string(size->cy));
  return true;
}

int RecordingDeviceContext::DrawText(const char16_t* text, int length, const RECT* rect, unsigned format) {
  if (!text || !rect) return 0;
  std::u16string_view drawn = DrawnText(text, length);
  TextLine line = LayOutLine(drawn, *rect, format, [this](std::u16string_view t) { return Measure(t); });
  Record("DrawText " + Quoted(drawn) + " " + std::to_string(length) + " " + Rect(*rect) + " " + FormatNames(format) +
         " = " + std::to_string(line.extent.cy));
  drawn_.push_back({*rect, format, line, text_color_, bk_mode_, fonts_.Selected()->description});
  return line.extent.cy;
}

std::string RecordingDeviceContext::NameOf(HFONT font) const {
  RecordedFont* own = fonts_.Own(font);
  return own ? own->name : font ? "foreign" : "null";
}

SIZE RecordingDeviceContext::Measure(std::u16string_view text) const {
  ++measurements_;
  return fonts_.Selected()->metrics.Extent(text);
}

}  // namespace platform
