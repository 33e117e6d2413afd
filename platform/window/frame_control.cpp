#include "platform/window/frame_control.h"

#include <wx/dc.h>

#include <algorithm>

#include "platform/window/wx_colour.h"

namespace platform {
namespace {

// One pixel wide lines along the top and left (light) and the bottom and
// right (dark) sides of rect.
void DrawEdgePair(wxDC& dc, const wxRect& rect, const wxColour& light, const wxColour& dark) {
  dc.SetPen(wxPen(light));
  dc.DrawLine(rect.GetLeft(), rect.GetBottom(), rect.GetLeft(), rect.GetTop());
  dc.DrawLine(rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1, rect.GetTop());
  dc.SetPen(wxPen(dark));
  dc.DrawLine(rect.GetLeft(), rect.GetBottom(), rect.GetRight() + 1, rect.GetBottom());
  dc.DrawLine(rect.GetRight(), rect.GetTop(), rect.GetRight(), rect.GetBottom());
}

// A downward triangle centred in rect, its size following the button's.
void DrawArrow(wxDC& dc, const wxRect& rect, const wxColour& colour) {
  const int half = std::max(1, (std::min(rect.width, rect.height) - 4) / 4);
  const int cx = rect.x + rect.width / 2;
  const int top = rect.y + (rect.height - half) / 2;
  dc.SetPen(wxPen(colour));
  for (int row = 0; row <= half; ++row) {
    const int reach = half - row;
    dc.DrawLine(cx - reach, top + row, cx + reach + 1, top + row);
  }
}

}  // namespace

bool DrawFrameControl(wxDC& dc, const wxRect& rect, unsigned type, unsigned state) {
  constexpr unsigned known = DFCS_SCROLLDOWN | DFCS_INACTIVE | DFCS_PUSHED;
  if (type != DFC_SCROLL || !(state & DFCS_SCROLLDOWN) || (state & ~known)) return false;
  const wxPen old_pen = dc.GetPen();
  const wxBrush old_brush = dc.GetBrush();

  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(SysColour(SysColor::ButtonFace)));
  dc.DrawRectangle(rect);
  wxRect face = rect;
  if (state & DFCS_PUSHED) {
    // A pushed scroll button is flat, its arrow moved one pixel down and right.
    DrawEdgePair(dc, face, SysColour(SysColor::ButtonShadow), SysColour(SysColor::ButtonShadow));
    face.Offset(1, 1);
  } else {
    DrawEdgePair(dc, face, SysColour(SysColor::ButtonFace), SysColour(SysColor::ButtonText));
    face.Deflate(1);
    DrawEdgePair(dc, face, SysColour(SysColor::ButtonHighlight), SysColour(SysColor::ButtonShadow));
  }
  if (state & DFCS_INACTIVE) {
    DrawArrow(dc, wxRect(face.GetPosition() + wxPoint(1, 1), face.GetSize()), SysColour(SysColor::ButtonHighlight));
    DrawArrow(dc, face, SysColour(SysColor::ButtonShadow));
  } else {
    DrawArrow(dc, face, SysColour(SysColor::ButtonText));
  }

  dc.SetPen(old_pen);
  dc.SetBrush(old_brush);
  return true;
}

}  // namespace platform
