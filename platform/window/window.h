// The window handle of the host boundary: the host's own wxWindow, wrapped,
// so that dialogs of the extension can take it as their parent.
#pragma once

#include "platform/handles.h"

class wxWindow;

namespace platform {

struct Window {
  wxWindow* window = nullptr;
};

// The wxWindow behind a handle; null for a null handle.
inline wxWindow* WindowOf(HWND handle) { return handle ? handle->window : nullptr; }

}  // namespace platform
