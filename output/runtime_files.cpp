#include "output/runtime_files.h"

#include "output/publish_sub_folder.h"
#include "platform/files.h"

namespace output {
namespace {

bool IsSeparator(char16_t c) { return c == u'\\' || c == u'/'; }

}  // namespace

platform::Text RuntimeFileFolder(const RuntimeFile& file, platform::CStringArray& publish_folders) {
  return file.by_sub_folder_table ? PublishSubFolder(publish_folders, file.name) : platform::Text();
}

platform::Text WithOneTrailingSeparator(std::u16string_view folder) {
  while (!folder.empty() && IsSeparator(folder.back())) folder.remove_suffix(1);
  // An empty folder, or one made only of separators, comes out as a single backslash.
  return platform::Text(folder) + u"\\";
}

void CreateDirectoryPath(std::u16string_view path) {
  // The first character is no boundary, so a leading separator names no folder.
  for (std::size_t i = 1; i < path.size(); ++i) {
    // For "a\b\c" the loop creates "a" and "a\b".
    if (IsSeparator(path[i])) platform::CreateDirectory(path.substr(0, i));
  }
  platform::CreateDirectory(path);
}

bool WriteFileInto(std::u16string_view folder, std::u16string_view file_name, std::string_view bytes) {
  return platform::WriteWholeFile(WithOneTrailingSeparator(folder) + platform::ToLower(file_name), bytes);
}

}  // namespace output
