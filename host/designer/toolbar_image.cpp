/*
 * Turns the extension's 24-bit bitmap into a wxBitmap by swapping the byte order of each pixel,
 * with a stock icon in place of a bitmap it cannot use.
 */
#include "host/designer/toolbar_image.h"

#include <wx/artprov.h>
#include <wx/image.h>

#include <memory>

namespace host {

wxBitmap ToolbarImage(platform::HBITMAP handle) {
  // Owning the handle from the first line frees it on both return paths.
  std::unique_ptr<platform::BitmapObject> bitmap(handle);
  // The exact size check matters because the loop writes as many bytes as the bitmap holds into an
  // image of width * height * 3.
  const bool usable = bitmap && bitmap->bits_per_pixel == 24 && bitmap->width > 0 && bitmap->height > 0 &&
                      bitmap->bits.size() == static_cast<std::size_t>(bitmap->width) * bitmap->height * 3;
  if (!usable) return wxArtProvider::GetBitmap(wxART_NEW, wxART_TOOLBAR, wxSize(16, 16));
  wxImage image(bitmap->width, bitmap->height);
  unsigned char* rgb = image.GetData();
  for (std::size_t i = 0; i + 2 < bitmap->bits.size(); i += 3) {  // blue, green, red to red, green, blue
    rgb[i] = bitmap->bits[i + 2];
    rgb[i + 1] = bitmap->bits[i + 1];
    rgb[i + 2] = bitmap->bits[i];
  }
  return wxBitmap(image);
}

}  // namespace host
