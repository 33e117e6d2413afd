/*
 * Finds a library's font by searching its folder for "*.ttf", while the Font Awesome path is
 * joined from a fixed name without a search.
 */
#include "iconfont/font_files.h"

#include "iconfont/file_search.h"
#include "platform/files.h"

namespace iconfont {

platform::Text GetIconFontFileName(const Folders& folders, const platform::Text& library) {
  platform::Text folder = LibraryFolder(folders, library);
  return FirstFilePath(folder, platform::FindFiles(folder + u"*.ttf"));
}

platform::Text GetFontAwesomeFileName(const Folders& folders) {
  return folders.font_awesome + u"fontawesome-webfont.ttf";
}

}  // namespace iconfont
