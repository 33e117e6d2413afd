// The small value and handle types of the host boundary.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

struct RECT {
  std::int32_t left;
  std::int32_t top;
  std::int32_t right;
  std::int32_t bottom;
};

// A device-independent bitmap handed to the host, which owns and frees it.
struct BitmapObject {
  std::int32_t width;
  std::int32_t height;
  std::int32_t bits_per_pixel;
  std::vector<std::uint8_t> bits;  // rows top to bottom, blue, green, red
};
using HBITMAP = BitmapObject*;

inline void DeleteObject(HBITMAP bitmap) { delete bitmap; }

// Drawing surface and window of the host's user interface.
struct DeviceContext;
struct Window;
using HDC = DeviceContext*;
using HWND = Window*;

}  // namespace platform
