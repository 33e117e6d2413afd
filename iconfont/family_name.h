// The family name under which a library's font is selected for drawing.
#pragma once

#include "iconfont/folders.h"
#include "platform/text.h"

namespace iconfont {

// The catalogue's family name, else the one in the library's font file, else
// the library name itself; touches the file system only outside the catalogue.
platform::Text GetFamilyName(const Folders& folders, const platform::Text& library);

}  // namespace iconfont
