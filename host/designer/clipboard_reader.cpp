#include "host/designer/clipboard_reader.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <memory>

namespace host {
namespace {

using Clock = std::chrono::steady_clock;

// A connection of its own, so that the toolkit's events are neither taken nor waited behind.
struct Connection {
  Display* display = XOpenDisplay(nullptr);
  Window window = None;
  ~Connection() {
    if (!display) return;
    if (window != None) XDestroyWindow(display, window);
    XCloseDisplay(display);
  }
};

// The next event of `type` for the window, or false at the deadline.
bool Await(Connection& c, int type, XEvent& event, Clock::time_point deadline) {
  for (;;) {
    if (XCheckTypedWindowEvent(c.display, c.window, type, &event)) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return false;
    pollfd ready{ConnectionNumber(c.display), POLLIN, 0};
    poll(&ready, 1, static_cast<int>(left));
    XFlush(c.display);
  }
}

struct Property {
  Atom type = None;
  std::string bytes;
  unsigned long left = 0;  // bytes beyond those read
};

// Reads and deletes the property, at most `limit` bytes and one more.
Property Take(Connection& c, Atom name, std::size_t limit) {
  Property taken;
  int format = 0;
  unsigned long items = 0;
  unsigned char* data = nullptr;
  const long words = static_cast<long>(limit / 4 + 1);
  if (XGetWindowProperty(c.display, c.window, name, 0, words, True, AnyPropertyType, &taken.type, &format, &items,
                         &taken.left, &data) != Success) {
    return {};
  }
  std::unique_ptr<unsigned char, int (*)(void*)> owned(data, XFree);
  if (data && format == 8) taken.bytes.assign(reinterpret_cast<const char*>(data), items);
  return taken;
}

}  // namespace

ClipboardTooLarge::ClipboardTooLarge(std::size_t size, std::size_t limit)
    : std::runtime_error("the clipboard is too large: it holds " + std::to_string((size + (1 << 20) - 1) >> 20) +
                         " MiB or more, and buttons take at most " + std::to_string(limit >> 20) + " MiB"),
      size(size) {}

std::optional<std::string> ReadForeignClipboard(const std::string& type, std::size_t limit,
                                                std::chrono::milliseconds deadline) {
  const Clock::time_point until = Clock::now() + deadline;
  Connection c;
  if (!c.display) return std::nullopt;
  const Atom clipboard = XInternAtom(c.display, "CLIPBOARD", False);
  const Atom target = XInternAtom(c.display, type.c_str(), False);
  const Atom incr = XInternAtom(c.display, "INCR", False);
  const Atom into = XInternAtom(c.display, "ADORIO_CLIPBOARD", False);
  if (XGetSelectionOwner(c.display, clipboard) == None) return std::nullopt;
  c.window = XCreateSimpleWindow(c.display, DefaultRootWindow(c.display), 0, 0, 1, 1, 0, 0, 0);
  XSelectInput(c.display, c.window, PropertyChangeMask);
  XConvertSelection(c.display, clipboard, target, into, c.window, CurrentTime);
  XFlush(c.display);

  XEvent event;
  if (!Await(c, SelectionNotify, event, until) || event.xselection.property == None) return std::nullopt;
  Property first = Take(c, into, limit);
  if (first.type != incr) {
    if (first.left > 0 || first.bytes.size() > limit) throw ClipboardTooLarge(first.bytes.size() + first.left, limit);
    return first.bytes;
  }
  // Sent in pieces: each piece is asked for by deleting the last one, and an empty piece ends them.
  // A piece is the property's first new value after our deletion; the one of INCR itself came before.
  std::string bytes;
  XFlush(c.display);
  for (;;) {
    bool deleted = false;
    for (;;) {
      if (!Await(c, PropertyNotify, event, until)) return std::nullopt;
      if (event.xproperty.atom != into) continue;
      if (event.xproperty.state == PropertyDelete) deleted = true;
      if (event.xproperty.state == PropertyNewValue && deleted) break;
    }
    Property piece = Take(c, into, limit - bytes.size());
    XFlush(c.display);
    if (piece.bytes.empty() && piece.left == 0) return bytes;
    bytes += piece.bytes;
    if (bytes.size() > limit || piece.left > 0) throw ClipboardTooLarge(bytes.size() + piece.left, limit);
  }
}

}  // namespace host
