// Another program on the clipboard: owns CLIPBOARD on the display and offers
// the bytes of a file, or that many bytes, as application/x-adorio-buttons,
// in pieces of 64 KiB when they are many, as X programs send large data.
// Writes "ready" to stdout once it owns the clipboard, and after each piece
// the bytes sent so far to the file named last; ends when the clipboard is
// taken, the transfer is done, or after 30 s. Usage: clipboard_offer FILE|BYTES SENT_FILE
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr std::size_t kPiece = 64 << 10;

// A reader that gave up has destroyed its window; what is sent to it then is lost, no more.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

void Tell(const char* file, std::size_t sent) { std::ofstream(file) << sent; }

struct Transfer {
  Window requestor = None;
  Atom property = None;
  std::size_t sent = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::string offered;
  if (std::ifstream file(argv[1], std::ios::binary); file) {
    offered.assign(std::istreambuf_iterator<char>(file), {});
  } else {
    offered.assign(std::stoul(argv[1]), 'x');
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) return 1;
  XSetErrorHandler(IgnoreErrors);
  Tell(argv[2], 0);
  const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
  const Atom type = XInternAtom(display, "application/x-adorio-buttons", False);
  const Atom targets = XInternAtom(display, "TARGETS", False);
  const Atom incr = XInternAtom(display, "INCR", False);
  XSetSelectionOwner(display, clipboard, window, CurrentTime);
  if (XGetSelectionOwner(display, clipboard) != window) return 1;
  std::printf("ready\n");
  std::fflush(stdout);

  Transfer transfer;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < until) {
    if (!XPending(display)) {
      struct timespec pause {
        0, 10'000'000
      };
      nanosleep(&pause, nullptr);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == SelectionClear) break;
    if (event.type == SelectionRequest) {
      const XSelectionRequestEvent& asked = event.xselectionrequest;
      XSelectionEvent told{SelectionNotify, 0,         True, display, asked.requestor, asked.selection, asked.target,
                           asked.property,  asked.time};
      if (asked.target == targets) {
        Atom offered_types[] = {type, targets};
        XChangeProperty(display, asked.requestor, asked.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(offered_types), 2);
      } else if (asked.target == type && offered.size() <= kPiece) {
        XChangeProperty(display, asked.requestor, asked.property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered.data()), static_cast<int>(offered.size()));
        transfer.sent = offered.size();
        Tell(argv[2], transfer.sent);
      } else if (asked.target == type) {
        long size = static_cast<long>(offered.size());
        XSelectInput(display, asked.requestor, PropertyChangeMask);
        XChangeProperty(display, asked.requestor, asked.property, incr, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&size), 1);
        transfer = {asked.requestor, asked.property, 0};
      } else {
        told.property = None;
      }
      XSendEvent(display, asked.requestor, False, 0, reinterpret_cast<XEvent*>(&told));
      XFlush(display);
    } else if (event.type == PropertyNotify && event.xproperty.window == transfer.requestor &&
               event.xproperty.atom == transfer.property && event.xproperty.state == PropertyDelete) {
      const std::size_t piece = std::min(kPiece, offered.size() - std::min(offered.size(), transfer.sent));
      XChangeProperty(display, transfer.requestor, transfer.property, type, 8, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(offered.data() + transfer.sent), static_cast<int>(piece));
      transfer.sent += piece;
      XFlush(display);
      Tell(argv[2], transfer.sent);
      if (piece == 0) break;
    }
  }
  XCloseDisplay(display);
  return 0;
}
