// A device context that draws nothing: it writes down every call, one line
// each, and answers text extents from the fonts' own metrics (FreeType), so
// that tests can check what was drawn where without a display.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/device_context.h"
#include "platform/font_metrics.h"
#include "platform/font_table.h"
#include "platform/text_line.h"

namespace platform {

// The classic desktop's stock user-interface font: 8 points of "MS Shell Dlg" at 96 dpi.
LOGFONTW ClassicGuiFont();

class RecordingDeviceContext : public DeviceContext {
 public:
  explicit RecordingDeviceContext(int dpi = 96, const LOGFONTW& stock_font = ClassicGuiFont());
  ~RecordingDeviceContext() override;

  LOGFONTW GetStockGuiFont() override;
  int GetDeviceCaps(int index) override;
  HFONT CreateFontIndirect(const LOGFONTW& description) override;
  HFONT SelectObject(HFONT font) override;
  bool DeleteObject(HFONT font) override;
  COLORREF SetTextColor(COLORREF color) override;
  int SetBkMode(int mode) override;
  bool GetTextExtentPoint32(const char16_t* text, int length, SIZE* size) override;
  int DrawText(const char16_t* text, int length, const RECT* rect, unsigned format) override;

  struct DrawnLine {
    RECT rect;
    unsigned format;
    TextLine line;
    COLORREF color;
    int bk_mode;
    LOGFONTW font;
  };

  // "SetTextColor #FF0000 = #000000": the call, its arguments and its result.
  const std::vector<std::string>& Calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  const std::vector<DrawnLine>& Drawn() const { return drawn_; }
  // How often text was measured, by GetTextExtentPoint32 or inside DrawText.
  int Measurements() const { return measurements_; }

  // The state a caller must leave as it found it.
  HFONT SelectedFont() const { return fonts_.Selected(); }
  COLORREF TextColor() const { return text_color_; }
  int BkMode() const { return bk_mode_; }
  int LiveFonts() const { return fonts_.Made(); }

 private:
  struct RecordedFont : FontObject {
    RecordedFont(const LOGFONTW& description, std::string name);
    std::string name;
    FontMetrics metrics;
  };

  std::string NameOf(HFONT font) const;
  SIZE Measure(std::u16string_view text) const;
  void Record(std::string line) { calls_.push_back(std::move(line)); }

  int dpi_;
  FontTable<RecordedFont> fonts_;  // starting with the stock font
  COLORREF text_color_ = RGB(0, 0, 0);
  int bk_mode_ = OPAQUE;
  int created_ = 0;
  std::vector<std::string> calls_;
  std::vector<DrawnLine> drawn_;
  mutable int measurements_ = 0;
};

}  // namespace platform
