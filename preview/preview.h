// The button's design-time likeness: icon, the sample count " 101 " and the
// label, placed by Alignment and inset by Padding inside the host's
// rectangle. No background, frame or selection: the host draws those.
#pragma once

#include "platform/device_context.h"
#include "preview/button_look.h"

namespace preview {

// Leaves the context's font, text colour and background mode as it found
// them; both fonts are made and deleted within the call.
void Draw(platform::HDC dc, const platform::RECT& bounds, const ButtonLook& look, GlyphSource& glyphs);

}  // namespace preview
