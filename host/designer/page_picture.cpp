#include "host/designer/page_picture.h"

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "host/system/safe_files.h"
#include "platform/device_context.h"
#include "platform/window/wx_device_context.h"

namespace host {
namespace {

constexpr int kMargin = 20;
// The longest side of a picture the drawing library makes.
constexpr std::int64_t kLargestPicture = 32767;

}  // namespace

void WritePng(const wxBitmap& bitmap, const std::string& path) {
  wxMemoryOutputStream png;
  if (!bitmap.ConvertToImage().SaveFile(png, wxBITMAP_TYPE_PNG)) throw std::runtime_error("cannot write " + path);
  std::string bytes(png.GetLength(), '\0');
  png.CopyTo(bytes.data(), bytes.size());
  // The mode of a newly made file, whatever the old picture had.
  ReplaceFile(path, bytes, Kept{});
}

platform::RECT PageExtent(const std::vector<platform::RECT>& bounds) {
  platform::RECT page{0, 0, 0, 0};
  for (const platform::RECT& r : bounds) {
    // The left and top edges count too, for a rectangle with its edges reversed: {300, 0, 100, 40}
    // reaches to 300.
    page.right = std::max({page.right, r.left, r.right});
    page.bottom = std::max({page.bottom, r.top, r.bottom});
  }
  // Added in 64 bits, so that an edge near the end of the int range cannot overflow.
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
    buttons.emplace_back(button.bounds, objects.back().get());
  }
  // The page in pixels of a 96 dpi screen, drawn larger on a finer one, as the screen shows it.
  const double scale = dpi / 96.0;
  const platform::RECT page = PageExtent(bounds);
  const std::int64_t width = std::llround(page.right * scale), height = std::llround(page.bottom * scale);
  if (width > kLargestPicture || height > kLargestPicture) {
    throw std::runtime_error("the page is " + std::to_string(width) + " by " + std::to_string(height) +
                             " pixels, more than a picture of " + std::to_string(kLargestPicture) + " can hold");
  }
  wxBitmap bitmap(static_cast<int>(std::max<std::int64_t>(width, 1)),
                  static_cast<int>(std::max<std::int64_t>(height, 1)), 24);
  {
    wxMemoryDC dc(bitmap);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    dc.SetUserScale(scale, scale);
    DrawButtons(dc, dpi, buttons);
  }
  WritePng(bitmap, path);
}

}  // namespace host
