// A font as a LOGFONTW describes it, found by fontconfig the way the desktop's
// text drawing finds it, and measured from its file with FreeType.
#pragma once

#include <memory>
#include <string>

#include "platform/device_context.h"
#include "platform/text.h"

namespace platform {

// A font file opened for measuring, shared by the metrics of equal descriptions.
struct MeasuredFace;

class FontMetrics {
 public:
  // Glyphs are rendered whole before they are clipped: an em beyond any screen stops here.
  static constexpr int kLargestEm = 2048;

  // Falls back to fixed metrics (an em of 1, no file) when no font file can be read.
  explicit FontMetrics(const LOGFONTW& description);
  ~FontMetrics();
  FontMetrics(const FontMetrics&) = delete;
  FontMetrics& operator=(const FontMetrics&) = delete;

  // Pixels per em: the character height itself, or the cell height scaled by
  // the font's em over its ascent plus descent, rounded as the rasteriser does.
  int EmPixels() const { return em_; }
  // Ascent plus descent in pixels.
  int CellHeight() const;
  // Each character advances by its own advance rounded to whole pixels.
  SIZE Extent(std::u16string_view text) const;

  const std::string& File() const;

 private:
  std::shared_ptr<const MeasuredFace> face_;
  int em_ = 0;
};

// Forgets the faces found for descriptions so far: the process's fonts have changed.
void ForgetMatchedFonts();

}  // namespace platform
