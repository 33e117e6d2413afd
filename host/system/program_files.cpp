#include "host/system/program_files.h"

namespace host {
namespace {

namespace fs = std::filesystem;

const char* const kLibraryName = "adorio.pwx";
const char* const kFontLibraryName = "fontlib";
// An installed host is not beside anything it may write to.
const char* const kInstalledDemoFolder = "adorio-demo";

}  // namespace

ProgramFiles FindProgramFiles(const fs::path& program_folder, const std::optional<std::string>& library,
                              const std::optional<std::string>& font_library) {
  const bool in_build_folder = fs::exists(program_folder / kLibraryName);
  const fs::path installed_library = (program_folder / ADORIO_LIBRARY_FROM_PROGRAM / kLibraryName).lexically_normal();
  const fs::path installed_data = (program_folder / ADORIO_DATA_FROM_PROGRAM).lexically_normal();

  ProgramFiles files;
  files.library =
      library.value_or(in_build_folder ? (program_folder / kLibraryName).string() : installed_library.string());
  const fs::path beside_library = fs::path(files.library).parent_path() / kFontLibraryName;
  const bool take_beside = in_build_folder || fs::is_directory(beside_library);
  files.font_library =
      font_library.value_or((take_beside ? beside_library : installed_data / kFontLibraryName).string());
  files.demo_folder = in_build_folder ? (program_folder / "demo").string() : kInstalledDemoFolder;
  return files;
}

}  // namespace host
