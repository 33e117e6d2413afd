// The first plain file of a directory search, the way the host picks one
// font or map file out of a library folder.
#pragma once

#include <vector>

#include "platform/files.h"
#include "platform/text.h"

namespace iconfont {

// `folder` followed by the name of the first entry that is not a directory;
// empty text when there is none.
platform::Text FirstFilePath(const platform::Text& folder, const std::vector<platform::FoundFile>& entries);

}  // namespace iconfont
