// A library's glyph map file: JSON of the shape {"icons": {"e84d": {"name": "3d Rotation"}}}.
#pragma once

#include "iconfont/folders.h"
#include "platform/string_array.h"
#include "platform/text.h"

namespace iconfont {

// The first ".json" file of the library's folder; only when nothing at all
// matches that, the first ".ijmap" file. Empty text when there is none.
platform::Text GlyphMapFilePath(const Folders& folders, const platform::Text& library);

// Appends "name|code" for every innermost member of every glyph object under
// "icons", except of a glyph whose key (the code) exceeds 64 characters; a
// file that cannot be read or parsed adds nothing. What a file
// gave is kept until the file changes.
void AppendGlyphMapFileEntries(const platform::Text& path, platform::CStringArray& entries);

}  // namespace iconfont
