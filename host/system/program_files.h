// Where the host finds the extension, its font library and the demo: beside
// itself in the build folder, or where the install put them relative to its
// own folder, so that an installed tree works from any prefix and after
// being moved.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace host {

struct ProgramFiles {
  std::string library;       // adorio.pwx
  std::string font_library;  // holds libraries/ and fontawesome/
  std::string demo_folder;   // where the demo project and site go
};

// `library` and `font_library` are the user's choices (--library, --fontlib),
// which always win. Without --fontlib the font library beside the library
// is taken when there is one.
ProgramFiles FindProgramFiles(const std::filesystem::path& program_folder, const std::optional<std::string>& library,
                              const std::optional<std::string>& font_library);

}  // namespace host
