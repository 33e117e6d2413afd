#include "host/project/icon_names.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "host/project/nearest_names.h"
#include "iconfont/catalogue.h"
#include "iconfont/font_files.h"
#include "iconfont/glyph_entry.h"
#include "iconfont/glyph_map.h"
#include "iconfont/icon_svg.h"
#include "platform/files.h"
#include "platform/string_array.h"

namespace host {
namespace {

// Font Awesome and Material Icons look their built-in names up in their exact
// case; the glyph maps of the other libraries ignore case.
bool HasGlyph(const std::vector<std::string>& names, const std::string& library, const std::string& name) {
  platform::Text wide_library = platform::FromUtf8(library);
  bool exact = iconfont::IsFontAwesome(wide_library) || iconfont::IsMaterialIcons(wide_library);
  platform::Text wide_name = platform::FromUtf8(name);
  return std::any_of(names.begin(), names.end(), [&](const std::string& known) {
    return exact ? known == name : platform::EqualsNoCase(platform::FromUtf8(known), wide_name);
  });
}

// Gives the tail of a message, such as "; nearest: star, start", or nothing when there are no
// known names to offer.
std::string Nearest(const std::vector<std::string>& known, const std::string& wanted) {
  std::string list;
  for (const std::string& name : NearestNames(known, wanted)) list += (list.empty() ? "" : ", ") + name;
  return list.empty() ? "" : "; nearest: " + list;
}

std::string FontFile(const HostSession& session, const std::string& library) {
  const platform::Text wide_library = platform::FromUtf8(library);
  return platform::NativePath(iconfont::IsFontAwesome(wide_library)
                                  ? iconfont::GetFontAwesomeFileName(session.IconFolders())
                                  : iconfont::GetIconFontFileName(session.IconFolders(), wide_library));
}

// A font file cut short or damaged draws no icon, on the page as in the preview.
std::optional<std::string> NoOutline(const HostSession& session, const std::string& library, const std::string& name) {
  if (!iconfont::GetIconSVG(session.IconFolders(), platform::FromUtf8(library), platform::FromUtf8(name)).empty()) {
    return std::nullopt;
  }
  const std::string file = FontFile(session, library);
  if (file.empty()) return "no font file in the folder of " + library + ": the button shows no icon";
  return "the icon font " + file + " holds no outline of \"" + name + "\" (damaged?): the button shows no icon";
}

}  // namespace

std::vector<std::string> LibraryNames(const HostSession& session) {
  std::vector<std::string> names;
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(session.Folders().font_library, error)) {
    if (entry.is_directory()) names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified. The sort goes by bytes, so capitals come before small letters.
  std::sort(names.begin(), names.end());
  return names;
}

bool HasLibrary(const HostSession& session, const std::string& library) {
  // Font Awesome has a folder of its own in HostFolders, so it need not appear among the
  // sub-folders.
  if (iconfont::IsFontAwesome(platform::FromUtf8(library))) return true;
  std::vector<std::string> names = LibraryNames(session);
  // An exact comparison: a name that differs in letter case is not found.
  return std::find(names.begin(), names.end(), library) != names.end();
}

std::string NoSuchLibrary(const HostSession& session, const std::string& library) {
  return "no icon library \"" + library + "\" in " + session.Folders().font_library +
         Nearest(LibraryNames(session), library);
}

std::vector<std::string> GlyphNames(const HostSession& session, const std::string& library) {
  platform::CStringArray entries;
  iconfont::GetIconFontMap(session.IconFolders(), platform::FromUtf8(library), entries);
  std::vector<std::string> names;
  // Just the name part of each entry is kept, in the order of the map.
  for (const platform::Text& entry : entries) names.push_back(platform::ToUtf8(iconfont::SplitGlyphEntry(entry).name));
  return names;
}

std::optional<std::string> IconWarning(const HostSession& session, const std::string& library,
                                       const std::string& name) {
  if (!HasLibrary(session, library)) return NoSuchLibrary(session, library);
  std::vector<std::string> names = GlyphNames(session, library);
  if (name.empty()) return std::nullopt;
  if (!HasGlyph(names, library, name)) return "no icon \"" + name + "\" in " + library + Nearest(names, name);
  return NoOutline(session, library, name);
}

}  // namespace host
