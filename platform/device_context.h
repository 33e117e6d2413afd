// The drawing surface of the host's design view, with the GDI operations the
// button's preview draws through. The host owns the context and hands it
// over as an HDC; the host's own drawing goes on around it.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/color_ref.h"
#include "platform/handles.h"

namespace platform {

// A font description, laid out as the host's LOGFONTW (92 bytes).
struct LOGFONTW {
  std::int32_t lfHeight;  // < 0: character height (the em), > 0: cell height (ascent plus descent), pixels
  std::int32_t lfWidth;
  std::int32_t lfEscapement;
  std::int32_t lfOrientation;
  std::int32_t lfWeight;  // 400 regular, 700 bold; 0 the font's own
  std::uint8_t lfItalic;
  std::uint8_t lfUnderline;
  std::uint8_t lfStrikeOut;
  std::uint8_t lfCharSet;
  std::uint8_t lfOutPrecision;
  std::uint8_t lfClipPrecision;
  std::uint8_t lfQuality;
  std::uint8_t lfPitchAndFamily;
  char16_t lfFaceName[32];
};
static_assert(sizeof(LOGFONTW) == 92);

// Copies at most 31 characters of `face` and a terminator, as the face name field holds.
void SetFaceName(LOGFONTW& font, const char16_t* face);
// The face name up to its terminator, or the whole field when it has none.
std::u16string_view FaceName(const LOGFONTW& font);

struct SIZE {
  std::int32_t cx;
  std::int32_t cy;
};

// A font made by a context; only the context that made it selects or deletes it.
struct FontObject {
  LOGFONTW description;
};
using HFONT = FontObject*;

constexpr int LOGPIXELSY = 90;

// lfCharSet of the stock user-interface font.
constexpr std::uint8_t DEFAULT_CHARSET = 1;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr unsigned DT_LEFT = 0x0000;
constexpr unsigned DT_CENTER = 0x0001;
constexpr unsigned DT_VCENTER = 0x0004;
constexpr unsigned DT_SINGLELINE = 0x0020;
constexpr unsigned DT_END_ELLIPSIS = 0x8000;

struct DeviceContext {
  virtual ~DeviceContext() = default;

  // GetStockObject(DEFAULT_GUI_FONT), then GetObject: the stock user-interface font's description.
  virtual LOGFONTW GetStockGuiFont() = 0;
  // LOGPIXELSY: dots per inch, vertically. Other indexes answer 0.
  virtual int GetDeviceCaps(int index) = 0;

  virtual HFONT CreateFontIndirect(const LOGFONTW& description) = 0;
  // Returns the font selected before; selecting null changes nothing and returns null.
  virtual HFONT SelectObject(HFONT font) = 0;
  // False, and nothing deleted, for the selected font or one of another context.
  virtual bool DeleteObject(HFONT font) = 0;

  virtual COLORREF SetTextColor(COLORREF color) = 0;  // returns the previous colour
  virtual int SetBkMode(int mode) = 0;                // TRANSPARENT or OPAQUE; returns the previous mode

  // Width and height of the first `length` characters in the selected font.
  virtual bool GetTextExtentPoint32(const char16_t* text, int length, SIZE* size) = 0;
  // One line (DT_SINGLELINE) at the left or centred (DT_CENTER), at the top or centred vertically
  // (DT_VCENTER), cut with "..." under DT_END_ELLIPSIS, clipped to the rectangle. A length of -1
  // draws up to the terminator. Returns the line's height, 0 when there was no text.
  virtual int DrawText(const char16_t* text, int length, const RECT* rect, unsigned format) = 0;
};

// Multiplies, then divides, rounding half away from zero; -1 when the divisor is 0 or the result overflows.
int MulDiv(int number, int numerator, int denominator);

// Moves both edges of each axis; edges stop at the ends of the number range.
bool OffsetRect(RECT* rect, int dx, int dy);

// The value, or the end of the 32-bit range it lies beyond.
int Saturated(std::int64_t value);

}  // namespace platform
