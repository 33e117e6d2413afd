#include "iconfont/font_family_reader.h"

#include <fontconfig/fontconfig.h>

// Not self-contained: needs fontconfig.h's declarations first.
#include <fontconfig/fcfreetype.h>

#include "platform/files.h"

namespace iconfont {

platform::Text ReadFontFamilyName(const platform::Text& path) {
  // fontconfig opens the file itself, and would wait on a named pipe for good.
  if (!platform::IsRegularFile(path)) return {};
  std::string native = platform::NativePath(path);
  int face_count = 0;
  FcPattern* pattern = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(native.c_str()), 0, nullptr, &face_count);
  if (pattern == nullptr) return {};
  platform::Text family;
  FcChar8* name = nullptr;
  if (FcPatternGetString(pattern, FC_FAMILY, 0, &name) == FcResultMatch) {
    family = platform::FromUtf8(reinterpret_cast<const char*>(name));
  }
  FcPatternDestroy(pattern);
  return family;
}

}  // namespace iconfont
