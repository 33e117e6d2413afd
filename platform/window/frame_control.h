// Classic (unthemed) drawing of the scroll-down arrow button, in the colours
// of the desktop theme.
#pragma once

class wxDC;
class wxRect;

namespace platform {

constexpr unsigned DFC_SCROLL = 3;
constexpr unsigned DFCS_SCROLLDOWN = 0x0001;
constexpr unsigned DFCS_INACTIVE = 0x0100;
constexpr unsigned DFCS_PUSHED = 0x0200;

// Draws a control of type DFC_SCROLL with DFCS_SCROLLDOWN and any of
// DFCS_PUSHED and DFCS_INACTIVE; false for other types and states.
bool DrawFrameControl(wxDC& dc, const wxRect& rect, unsigned type, unsigned state);

}  // namespace platform
