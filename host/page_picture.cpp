/*
 * Draws a project's buttons onto a white bitmap and saves it as a PNG. Each button is opened as an
 * extension object first, the page is sized from their rectangles, and the objects then draw
 * themselves through a device context wrapped around the wxDC. The result goes to a temporary file
 * that is renamed over the target once it is complete.
 */
#include "host/page_picture.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>
#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/device_context.h"
#include "platform/window/wx_device_context.h"

namespace host {
namespace {

constexpr int kMargin = 20;
// A picture beyond this is a damaged project rather than a page.
constexpr int kLargestPicture = 20000;

// A fresh file beside `path`, so that a failed write leaves the old picture whole.
std::string TemporaryBeside(const std::string& path) {
  std::string name = path + ".XXXXXX";
  // mkstemp replaces the six X's in place, so name holds the real file name afterwards.
  int fd = mkstemp(name.data());
  if (fd < 0) throw std::runtime_error("cannot write " + path);
  // The mask can only be read by setting it, hence the second call that puts it back. mkstemp
  // gives the file to its owner alone, so the usual rights have to be added.
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);  // as a picture written in place would be
  close(fd);
  return name;
}

}  // namespace

platform::RECT PageExtent(const std::vector<platform::RECT>& bounds) {
  platform::RECT page{0, 0, 0, 0};
  for (const platform::RECT& r : bounds) {
    // Left and top count too, so a reversed rectangle still fits. The page starts at 0, 0 and does
    // not grow for negative edges.
    page.right = std::max({page.right, r.left, r.right});
    page.bottom = std::max({page.bottom, r.top, r.bottom});
  }
  // Adding in 64 bits keeps an edge near the largest int from overflowing. A button ending at 220,
  // 60 gives a page of 240 by 80; no buttons give 20 by 20.
  page.right = platform::Saturated(std::int64_t{page.right} + kMargin);
  page.bottom = platform::Saturated(std::int64_t{page.bottom} + kMargin);
  return page;
}

void DrawButtons(wxDC& dc, int dpi, const std::vector<std::pair<platform::RECT, CPagewrightExtension*>>& buttons) {
  platform::WxDeviceContext context(dc, dpi);
  for (const auto& [bounds, object] : buttons) object->Draw(&context, &bounds);
}

void WritePagePicture(const HostSession& session, const Project& project, const std::string& path, int dpi) {
  std::vector<platform::RECT> bounds;
  std::vector<ExtensionLibrary::Object> objects;
  std::vector<std::pair<platform::RECT, CPagewrightExtension*>> buttons;
  platform::CStringArray no_folders;
  for (const PlacedButton& button : project.buttons) {
    bounds.push_back(button.bounds);
    objects.push_back(session.Open(button, no_folders));
    // The raw pointer stays valid when objects grows, since only the owning pointers move; objects
    // must outlive the drawing.
    buttons.emplace_back(button.bounds, objects.back().get());
  }
  const platform::RECT page = PageExtent(bounds);
  // Checked before the bitmap is made, so that no memory is asked for an oversized page.
  if (page.right > kLargestPicture || page.bottom > kLargestPicture) {
    throw std::runtime_error("the page is " + std::to_string(page.right) + " by " + std::to_string(page.bottom) +
                             " pixels, more than a picture of " + std::to_string(kLargestPicture) + " can hold");
  }
  wxBitmap bitmap(page.right, page.bottom, 24);
  {
    // The inner block ends the memory DC, which must let go of the bitmap before it is converted.
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    DrawButtons(dc, dpi, buttons);
  }
  const std::string temporary = TemporaryBeside(path);
  // The temporary lies in the target's folder, so the rename stays on one file system and replaces
  // the old picture in one step.
  if (!bitmap.ConvertToImage().SaveFile(wxString::FromUTF8(temporary), wxBITMAP_TYPE_PNG) ||
      std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::remove(temporary.c_str());
    throw std::runtime_error("cannot write " + path);
  }
}

}  // namespace host
