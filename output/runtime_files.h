// The runtime scripts of a published site, and writing them into its folders.
#pragma once

#include <string_view>

#include "platform/string_array.h"
#include "platform/text.h"

namespace output {

// A file every button brings to the site, embedded in the library: CopyFiles
// writes it, the head block names the client script, and the host checks
// that each is there whole.
struct RuntimeFile {
  const char16_t* resource;  // the embedded resource's name and type
  const char16_t* type;
  const char16_t* name;      // on the site
  bool by_sub_folder_table;  // in the publish sub-folder of its kind, or else in the publish folder itself
};

inline constexpr RuntimeFile kClientScript = {u"ADORIO.MIN.JS", u"JS", u"adorio.min.js", true};
inline constexpr RuntimeFile kEndpoint = {u"ADORIO_UPDATE.PHP", u"PHP", u"adorio_update.php", false};
inline constexpr RuntimeFile kRuntimeFiles[] = {kClientScript, kEndpoint};

// The sub-folder of the publish folder the file goes into, or empty text.
platform::Text RuntimeFileFolder(const RuntimeFile& file, platform::CStringArray& publish_folders);

// Creates the directory and every missing one above it. Failures (a folder
// that exists, one that cannot be made) are passed over: writing the file
// afterwards is what tells.
void CreateDirectoryPath(std::u16string_view path);

// Writes `bytes` as `file_name` into `folder`, whatever separators the folder
// ends with. The file name is lower-cased; the folder is used as the host
// names it, since on a case-sensitive file system another spelling would be
// another folder. False when the file could not be written.
bool WriteFileInto(std::u16string_view folder, std::u16string_view file_name, std::string_view bytes);

// The folder without its trailing separators, then one separator.
platform::Text WithOneTrailingSeparator(std::u16string_view folder);

}  // namespace output
