/*
 * Walks a folder tree and registers its font files with fontconfig, counting those it accepts.
 */
#include "platform/application_fonts.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>

#include "platform/font_metrics.h"
#include "platform/text.h"

namespace platform {
namespace {

bool IsFontFile(const std::filesystem::path& path) {
  Text extension = ToLower(FromUtf8(path.extension().string()));
  return extension == u".ttf" || extension == u".otf";
}

}  // namespace

int AddApplicationFonts(const std::string& folder) {
  int added = 0;
  std::error_code error;
  // With the error_code overloads a folder that cannot be opened ends the loop at once, giving 0
  // rather than an exception.
  for (std::filesystem::recursive_directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    if (!entry->is_regular_file(error) || entry->is_symlink(error) || !IsFontFile(entry->path())) continue;
    // Null stands for fontconfig's current configuration.
    if (FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(entry->path().c_str()))) ++added;
  }
  if (added) ForgetMatchedFonts();
  return added;
}

}  // namespace platform
