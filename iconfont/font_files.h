// Where a library's font file is.
#pragma once

#include "iconfont/folders.h"
#include "platform/text.h"

namespace iconfont {

// The first TrueType file in the library's folder, or empty text. The library
// name is appended to the folder as it is: no separator is inserted.
platform::Text GetIconFontFileName(const Folders& folders, const platform::Text& library);

// The Font Awesome font file; whether it exists is not tested.
platform::Text GetFontAwesomeFileName(const Folders& folders);

}  // namespace iconfont
