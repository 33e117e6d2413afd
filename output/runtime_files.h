// Writing the runtime scripts into the folders of a published site.
#pragma once

#include <string_view>

#include "platform/text.h"

namespace output {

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
