// A font file's first face, opened with FreeType.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>

#include "platform/text.h"

namespace iconfont {

class FontFace {
 public:
  explicit FontFace(FT_Face face) : face_(face) {}
  ~FontFace() { FT_Done_Face(face_); }
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  FT_Face Handle() const { return face_; }

 private:
  FT_Face face_;
};

// Null when the file cannot be read or holds no face. Faces are kept between
// calls, keyed by the file's version (file_version.h), so that a page
// of buttons reads each font file once and a changed file is read anew.
// One thread at a time, as the host calls.
std::shared_ptr<FontFace> OpenFontFace(const platform::Text& path);

}  // namespace iconfont
