#include <cstdint>
#include <memory>
#include <string>

#include "resources/resources.h"

namespace resources {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kInfoHeaderSize = 40;

// The lowest byte comes first: 78 56 34 12 gives 0x12345678. The caller must ensure that at + 3 is
// inside the view.
std::uint32_t Le32(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

std::uint16_t Le16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1])
                                                                                << 8);
}

}  // namespace

platform::HBITMAP LoadBitmap(int id) {
  auto file = FindResource(u"#" + platform::FromUtf8(std::to_string(id)), u"BITMAP");
  // With both headers present, the fixed offsets read below, up to byte 33, are in range.
  if (!file || file->size() < kFileHeaderSize + kInfoHeaderSize || file->substr(0, 2) != "BM") return nullptr;
  std::uint32_t pixels_at = Le32(*file, 10);
  auto width = static_cast<std::int32_t>(Le32(*file, 18));
  auto height = static_cast<std::int32_t>(Le32(*file, 22));
  bool uncompressed_24_bit = Le16(*file, 28) == 24 && Le32(*file, 30) == 0;
  if (!uncompressed_24_bit || width <= 0 || height <= 0 || width > 4096 || height > 4096) return nullptr;
  // Each row is padded to a multiple of four bytes: 5 pixels take 15 bytes, so the stride is 16.
  std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
  if (pixels_at + stride * static_cast<std::size_t>(height) > file->size()) return nullptr;

  auto bitmap = std::make_unique<platform::BitmapObject>(platform::BitmapObject{width, height, 24, {}});
  // The file stores rows bottom-up; the handle holds them top-down.
  for (std::int32_t row = height - 1; row >= 0; --row) {
    auto begin = file->begin() + static_cast<std::ptrdiff_t>(pixels_at + stride * static_cast<std::size_t>(row));
    // Copies width * 3 bytes, not the stride, so the rows in bits follow each other without
    // padding.
    bitmap->bits.insert(bitmap->bits.end(), begin, begin + width * 3);
  }
  return bitmap.release();
}

}  // namespace resources
