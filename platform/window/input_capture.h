// The mouse and the keyboard held by one window, as a drop-down needs them:
// every pointer event, inside the window or not, and every key go to it, even
// while a modal dialog holds the application's input.
#pragma once

class wxWindow;

namespace platform {

// Takes pointer and keyboard for window (shown), releasing any earlier holder;
// the holder releases before it is destroyed. False when the desktop refuses
// the grab or has not mapped the window yet.
bool SetCapture(wxWindow* window);
// Gives pointer and keyboard back; harmless when nothing is held.
void ReleaseCapture();
// The same, only when window is the one that took them (even if the desktop
// broke the grab since): for a holder that closes or goes.
void ReleaseCaptureOf(wxWindow* window);
// The window holding pointer and keyboard, or null; null too once the
// desktop has broken the grab (another program took it).
wxWindow* GetCapture();

}  // namespace platform
