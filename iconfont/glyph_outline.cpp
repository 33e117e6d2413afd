#include "iconfont/glyph_outline.h"

#include FT_OUTLINE_H

#include "iconfont/glyph_placement.h"

namespace iconfont {
namespace {

constexpr double kEmSize = 1024;
constexpr double kLayoutSize = 1000;

// Font units to the layout box: the pen starts where a line of one character,
// centred both ways, puts it; Y turns downward.
struct Placement {
  double scale;
  double origin_x;
  double baseline_y;

  PathPoint Map(const FT_Vector& v, std::uint8_t type) const {
    return {origin_x + scale * static_cast<double>(v.x), baseline_y - scale * static_cast<double>(v.y), type};
  }
};

Placement PlaceLine(FT_Face face) {
  double scale = kEmSize / face->units_per_EM;
  double advance = scale * static_cast<double>(face->glyph->metrics.horiAdvance);
  double ascent = scale * face->ascender;
  double line_height = scale * (face->ascender - face->descender);
  return {scale, (kLayoutSize - advance) * 0.5, (kLayoutSize - line_height) * 0.5 + ascent};
}

// A quadratic segment is the cubic whose control points lie two thirds of
// the way from each end point to the quadratic's control point.
PathPoint CubicControl(const PathPoint& end, const PathPoint& control) {
  return {end.x + 2.0 / 3.0 * (control.x - end.x), end.y + 2.0 / 3.0 * (control.y - end.y), point_type::kBezier};
}

// Collects the figures of FT_Outline_Decompose.
class FigureBuilder {
 public:
  explicit FigureBuilder(const Placement& placement) : placement_(placement) {}

  GlyphPath Finish() {
    CloseFigure();
    return std::move(path_);
  }

  static int MoveTo(const FT_Vector* to, void* self) { return Self(self).StartFigure(*to); }
  static int LineTo(const FT_Vector* to, void* self) { return Self(self).Line(*to); }
  static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* self) {
    return Self(self).Conic(*control, *to);
  }
  static int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* self) {
    return Self(self).Cubic(*control1, *control2, *to);
  }

 private:
  static FigureBuilder& Self(void* self) { return *static_cast<FigureBuilder*>(self); }

  int StartFigure(const FT_Vector& to) {
    CloseFigure();
    start_ = to;
    Add(to, point_type::kStart);
    return 0;
  }

  int Line(const FT_Vector& to) {
    Add(to, point_type::kLine);
    ends_at_start_ = to.x == start_.x && to.y == start_.y;
    return 0;
  }

  int Conic(const FT_Vector& control, const FT_Vector& to) {
    PathPoint from = path_.back();
    PathPoint c = placement_.Map(control, point_type::kBezier);
    PathPoint end = placement_.Map(to, point_type::kBezier);
    path_.push_back(CubicControl(from, c));
    path_.push_back(CubicControl(end, c));
    path_.push_back(end);
    ends_at_start_ = false;
    return 0;
  }

  int Cubic(const FT_Vector& control1, const FT_Vector& control2, const FT_Vector& to) {
    Add(control1, point_type::kBezier);
    Add(control2, point_type::kBezier);
    Add(to, point_type::kBezier);
    ends_at_start_ = false;
    return 0;
  }

  void Add(const FT_Vector& v, std::uint8_t type) { path_.push_back(placement_.Map(v, type)); }

  // A figure is closed by a flag on its last point; the line back to the
  // start that the decomposition spells out is left to that flag.
  void CloseFigure() {
    if (path_.empty()) return;
    if (ends_at_start_) path_.pop_back();
    path_.back().type |= point_type::kClose;
    ends_at_start_ = false;
  }

  Placement placement_;
  GlyphPath path_;
  FT_Vector start_{};
  bool ends_at_start_ = false;
};

GlyphPath DecomposeOutline(FT_Outline& outline, const Placement& placement) {
  static constexpr FT_Outline_Funcs kCallbacks = {
      &FigureBuilder::MoveTo, &FigureBuilder::LineTo, &FigureBuilder::ConicTo, &FigureBuilder::CubicTo, 0, 0,
  };
  FigureBuilder builder(placement);
  if (FT_Outline_Decompose(&outline, &kCallbacks, &builder) != 0) return {};
  return builder.Finish();
}

}  // namespace

GlyphPath CreateGlyphPath(const FontFace& font, char16_t code) {
  FT_Face face = font.Handle();
  // Code 0 is what a name missing from a table gives: no glyph, whatever the font maps there.
  FT_UInt index = code == 0 ? 0 : FT_Get_Char_Index(face, code);
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE) != 0) return {};
  if (face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return {};
  GlyphPath path = DecomposeOutline(face->glyph->outline, PlaceLine(face));
  return path.empty() ? path : NormaliseGlyphPath(path);
}

}  // namespace iconfont
