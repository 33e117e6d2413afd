// The device context over a wxDC: what the preview draws lands on the
// host's window or bitmap. The host makes one per paint and hands it over.
#pragma once

#include "platform/device_context.h"
#include "platform/font_table.h"

class wxDC;

namespace platform {

class WxDeviceContext : public DeviceContext {
 public:
  // `dpi` is what LOGPIXELSY answers. The wxDC's font, text colour and
  // background mode are the context's starting state.
  WxDeviceContext(wxDC& dc, int dpi);
  ~WxDeviceContext() override;
  WxDeviceContext(const WxDeviceContext&) = delete;
  WxDeviceContext& operator=(const WxDeviceContext&) = delete;

  LOGFONTW GetStockGuiFont() override;
  int GetDeviceCaps(int index) override;
  HFONT CreateFontIndirect(const LOGFONTW& description) override;
  HFONT SelectObject(HFONT font) override;
  bool DeleteObject(HFONT font) override;
  COLORREF SetTextColor(COLORREF color) override;
  int SetBkMode(int mode) override;
  bool GetTextExtentPoint32(const char16_t* text, int length, SIZE* size) override;
  int DrawText(const char16_t* text, int length, const RECT* rect, unsigned format) override;

 private:
  struct WxFont;

  SIZE Measure(std::u16string_view text) const;

  wxDC& dc_;
  int dpi_;
  COLORREF text_color_;
  int bk_mode_;
  FontTable<WxFont> fonts_;  // starting with the font the wxDC had
};

}  // namespace platform
