// The functions the host finds by name in the library.
#include <cstring>
#include <new>

#include "extension/pagewright_extension.h"
#include "resources/resources.h"

namespace {

constexpr char16_t kDescription[] = u"A stand-alone liking system that requires no database.";
constexpr char16_t kToolbarText[] = u"Adorio";

// Copies at most size - 1 characters and a terminator; answers the text's
// length, or size when the text is longer than the buffer.
int CopyText(std::u16string_view text, char16_t* buffer, int size) {
  if (buffer && size > 0) {
    std::size_t copied = std::min(text.size(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.data(), copied * sizeof(char16_t));
    buffer[copied] = u'\0';
  }
  auto length = static_cast<unsigned>(text.size());
  return length > static_cast<unsigned>(size) ? size : static_cast<int>(length);
}

}  // namespace

extern "C" {

// No exception may cross into the host: running out of memory gives a null object.
ADORIO_EXPORT CPagewrightExtension* CreateExtensionObject() {
  try {
    return new CPagewrightExtension();
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

ADORIO_EXPORT void DeleteExtensionObject(CPagewrightExtension* object) { delete object; }

ADORIO_EXPORT int GetDescription(char16_t* buffer, int size) { return CopyText(kDescription, buffer, size); }

ADORIO_EXPORT int GetToolbarText(char16_t* buffer, int size) { return CopyText(kToolbarText, buffer, size); }

ADORIO_EXPORT platform::HBITMAP GetToolbarBitmap() {
  try {
    return resources::LoadBitmap(resources::kToolbarBitmap);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // extern "C"
