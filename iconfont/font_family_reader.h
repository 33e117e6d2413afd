// Reads the family name of a font file.
#pragma once

#include "platform/text.h"

namespace iconfont {

// The first family name fontconfig gives the file's first face, which is the
// name it selects the face by; empty text when the file is no readable font.
platform::Text ReadFontFamilyName(const platform::Text& path);

}  // namespace iconfont
