// The extension's toolbar bitmap as the designer's toolbar shows it.
#pragma once

#include <wx/bitmap.h>

#include "platform/handles.h"

namespace host {

// Takes over the handle and deletes it; a null handle gives a plain square.
wxBitmap ToolbarImage(platform::HBITMAP bitmap);

}  // namespace host
