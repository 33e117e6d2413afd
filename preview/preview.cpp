/*
 * Draws a button's label and icon into a box inset by the padding. Draw sets up the text state,
 * lets Align shift the box, draws the label, restores the context and then has DrawIcon place its
 * square in the same shifted box. Sums of saved numbers are made in 64 bits and saturated, so
 * extreme values stop at the 32-bit limits.
 */
#include "preview/preview.h"

#include <cstdint>

#include "iconfont/catalogue.h"
#include "iconfont/glyph_lookup.h"
#include "preview/font_heights.h"

namespace preview {
namespace {

using platform::HDC;
using platform::HFONT;
using platform::LOGFONTW;
using platform::RECT;
using platform::Text;

constexpr unsigned kLabelFormat =
    platform::DT_LEFT | platform::DT_VCENTER | platform::DT_SINGLELINE | platform::DT_END_ELLIPSIS;
constexpr unsigned kIconFormat = platform::DT_CENTER | platform::DT_VCENTER | platform::DT_SINGLELINE;

using platform::Saturated;
using Wide = std::int64_t;  // sums of saved numbers, which may be any 32-bit value

// Padding beyond half the box gives an inverted rectangle, passed on as it is: 30 in a 100 by 40
// box gives (30,30)-(70,10).
RECT InsetBox(const RECT& bounds, int padding) {
  return {Saturated(Wide{bounds.left} + padding), Saturated(Wide{bounds.top} + padding),
          Saturated(Wide{bounds.right} - padding), Saturated(Wide{bounds.bottom} - padding)};
}

HFONT CreateTextFont(HDC dc, const ButtonLook& look) {
  // Fields not set below, such as charset and quality, carry over from the stock font.
  LOGFONTW font = dc->GetStockGuiFont();
  platform::SetFaceName(font, look.FontName.c_str());
  font.lfHeight = TextFontHeight(look.FontSize, dc->GetDeviceCaps(platform::LOGPIXELSY));
  font.lfWeight = look.Bold ? 700 : 400;
  font.lfItalic = look.Italic != 0;
  return dc->CreateFontIndirect(font);
}

HFONT CreateIconFont(HDC dc, const ButtonLook& look, GlyphSource& glyphs) {
  LOGFONTW font{};
  platform::SetFaceName(font, glyphs.GetFamilyName(look.IconLibrary).c_str());
  font.lfHeight = IconFontHeight(look.IconSize, dc->GetDeviceCaps(platform::LOGPIXELSY));
  font.lfWeight = 400;
  return dc->CreateFontIndirect(font);
}

int TextWidth(HDC dc, const Text& text) {
  platform::SIZE size{};
  dc->GetTextExtentPoint32(text.c_str(), static_cast<int>(text.size()), &size);
  return size.cx;
}

// The group is measured with two spaces more than it draws, so it sits a
// space left of centre, or two spaces short of the right edge.
void Align(HDC dc, RECT& box, const ButtonLook& look, const Text& label) {
  if (look.Alignment != 1 && look.Alignment != 2) return;
  const int label_width = TextWidth(dc, label);
  const int space_width = TextWidth(dc, u" ");
  // An icon of 24, spaces of 8 and a label of 80 make 120. In a box 200 wide that leaves 80, so
  // centring shifts by 40 and right alignment by 80. A group wider than the box gives a negative
  // room and shifts left.
  const Wide total = Wide{look.IconSize} + 2 * Wide{space_width} + label_width;
  const Wide room = (Wide{box.right} - box.left) - total;
  platform::OffsetRect(&box, Saturated(look.Alignment == 1 ? room / 2 : room), 0);
}

// The label starts IconSize right of the box's left edge.
void DrawLabel(HDC dc, const RECT& box, const ButtonLook& look, const Text& label) {
  RECT text_box = box;
  text_box.left = Saturated(Wide{box.left} + look.IconSize);
  dc->DrawText(label.c_str(), -1, &text_box, kLabelFormat);
}

Text GlyphText(const ButtonLook& look, GlyphSource& glyphs) {
  if (iconfont::IsFontAwesome(look.IconLibrary)) return iconfont::GetFontAwesomeGlyph(look.IconName);
  if (iconfont::IsMaterialIcons(look.IconLibrary)) return iconfont::GetMaterialIconsGlyph(look.IconName);
  return glyphs.GetIconFontGlyph(look.IconLibrary, look.IconName);
}

void DrawIcon(HDC dc, const RECT& box, const ButtonLook& look, GlyphSource& glyphs) {
  const platform::COLORREF old_color = dc->SetTextColor(look.IconColor);
  const int old_mode = dc->SetBkMode(platform::TRANSPARENT);
  HFONT icon_font = CreateIconFont(dc, look, glyphs);
  RECT square;
  square.left = box.left;
  // The division truncates towards zero: a box 11 high and an icon of 24 give -13 / 2 = -6, so the
  // square starts 6 above the box.
  square.top = Saturated(box.top + ((Wide{box.bottom} - box.top) - look.IconSize) / 2);
  square.right = Saturated(Wide{square.left} + look.IconSize);
  square.bottom = Saturated(Wide{square.top} + look.IconSize);
  HFONT old_font = dc->SelectObject(icon_font);
  const Text glyph = GlyphText(look, glyphs);
  dc->DrawText(glyph.c_str(), static_cast<int>(glyph.size()), &square, kIconFormat);
  dc->SetTextColor(old_color);
  dc->SetBkMode(old_mode);
  // Deselected first, as GDI's rule is that a selected font must not be deleted.
  dc->SelectObject(old_font);
  dc->DeleteObject(icon_font);
}

}  // namespace

void Draw(HDC dc, const RECT& bounds, const ButtonLook& look, GlyphSource& glyphs) {
  RECT box = InsetBox(bounds, look.Padding);
  HFONT text_font = CreateTextFont(dc, look);
  HFONT old_font = dc->SelectObject(text_font);
  const platform::COLORREF old_color = dc->SetTextColor(look.TextColor);
  const int old_mode = dc->SetBkMode(platform::TRANSPARENT);

  const Text label = u" 101 " + look.LikesText;
  // Needs the text font selected, since it measures with it, and has to come before both drawings,
  // which use the shifted box.
  Align(dc, box, look, label);
  DrawLabel(dc, box, look, label);

  dc->SelectObject(old_font);
  dc->SetTextColor(old_color);
  dc->SetBkMode(old_mode);

  // Without an icon name the label still keeps its indent of IconSize.
  if (!look.IconName.empty()) DrawIcon(dc, box, look, glyphs);
  dc->DeleteObject(text_font);
}

}  // namespace preview
