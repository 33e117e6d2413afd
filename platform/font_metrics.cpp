#include "platform/font_metrics.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Cell height of a description that gives none.
constexpr int kDefaultCellHeight = 16;

struct MatchedFile {
  std::string path;
  int index = 0;
};

MatchedFile MatchFont(const LOGFONTW& description) {
  MatchedFile found;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(ToUtf8(FaceName(description)).c_str()));
  // A weight of 0 counts as regular, and the 400/700 scale is converted to fontconfig's own.
  // FaceCache makes the same substitution in its key.
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(description.lfWeight ? description.lfWeight : 400));
  FcPatternAddInteger(pattern, FC_SLANT, description.lfItalic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
    FcChar8* file = nullptr;
    // The string belongs to `match`, so it is copied before the pattern is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) found.path = reinterpret_cast<char*>(file);
    FcPatternGetInteger(match, FC_INDEX, 0, &found.index);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  return found;
}

}  // namespace

struct MeasuredFace {
  std::shared_ptr<FT_LibraryRec_> library;  // outlives every face opened with it
  FT_Face face = nullptr;
  std::string file;
  int units_per_em = 1;
  int cell_units = 1;  // ascent plus descent, as the classic desktop measures a line

  ~MeasuredFace() {
    // The destructor body runs before the members are released, so the library still exists when
    // the face is closed.
    if (face) FT_Done_Face(face);
  }
};

namespace {

std::shared_ptr<const MeasuredFace> OpenFace(const LOGFONTW& description,
                                             const std::shared_ptr<FT_LibraryRec_>& library) {
  auto face = std::make_shared<MeasuredFace>();
  face->library = library;
  MatchedFile match = MatchFont(description);
  if (!match.path.empty() && library && FT_New_Face(library.get(), match.path.c_str(), match.index, &face->face) == 0 &&
      face->face->units_per_EM) {
    face->file = match.path;
    face->units_per_em = face->face->units_per_EM;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face->face, FT_SFNT_OS2));
    int win_cell = os2 ? os2->usWinAscent + os2->usWinDescent : 0;
    face->cell_units = win_cell > 0 ? win_cell : face->face->ascender - face->face->descender;
    if (face->cell_units <= 0) face->cell_units = face->units_per_em;
  }
  return face;
}

// Matching a face name is what costs (a fontconfig match takes about a
// quarter of a millisecond), and the design view makes the same fonts on
// every repaint: the faces of the last few descriptions are kept.
class FaceCache {
 public:
  std::shared_ptr<const MeasuredFace> Open(const LOGFONTW& description) {
    // Height is left out of the key because faces are measured in design units: one entry serves
    // every size of a name, weight and slant.
    const Key key{Text(FaceName(description)), description.lfWeight ? description.lfWeight : 400,
                  description.lfItalic != 0};
    for (const auto& [kept, face] : faces_) {
      // A face that failed to open is kept and returned as well, so it is not looked for again
      // until it is evicted or the cache is cleared.
      if (kept == key) return face;
    }
    // Evicts the entry added first, not the one unused longest, since a hit does not move its
    // entry.
    if (faces_.size() == kKeptFaces) faces_.erase(faces_.begin());
    faces_.emplace_back(key, OpenFace(description, library_));
    return faces_.back().second;
  }
  void Clear() { faces_.clear(); }

 private:
  static constexpr std::size_t kKeptFaces = 16;
  struct Key {
    Text face_name;
    int weight;
    bool italic;
    bool operator==(const Key&) const = default;
  };
  static std::shared_ptr<FT_LibraryRec_> NewLibrary() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    return std::shared_ptr<FT_LibraryRec_>(library, FT_Done_FreeType);
  }

  std::shared_ptr<FT_LibraryRec_> library_ = NewLibrary();
  std::vector<std::pair<Key, std::shared_ptr<const MeasuredFace>>> faces_;  // oldest first
};

FaceCache& Faces() {
  static FaceCache faces;
  return faces;
}

}  // namespace

void ForgetMatchedFonts() { Faces().Clear(); }

FontMetrics::FontMetrics(const LOGFONTW& description) : face_(Faces().Open(description)) {
  const int height = description.lfHeight;
  // A negative height is the em itself, so -11 gives 11. A positive one is scaled: 16 pixels at
  // 2048 units per em and a cell of 2400 gives 13.65, rounded to 14. Negating as a double keeps
  // the lowest int from overflowing.
  double em = height < 0 ? -static_cast<double>(height)
                         : static_cast<double>(height > 0 ? height : kDefaultCellHeight) * face_->units_per_em /
                               face_->cell_units;
  em_ = static_cast<int>(std::lround(std::min<double>(em, kLargestEm)));
}

FontMetrics::~FontMetrics() = default;

const std::string& FontMetrics::File() const { return face_->file; }

int FontMetrics::CellHeight() const {
  return static_cast<int>(std::lround(static_cast<double>(em_) * face_->cell_units / face_->units_per_em));
}

SIZE FontMetrics::Extent(std::u16string_view text) const {
  std::int64_t width = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
      // Joins a surrogate pair into one character and steps past its second half: D83D DE00 gives
      // 0x10000 + 0xF400 + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    }
    FT_Fixed advance = face_->units_per_em / 2;
    if (face_->face) FT_Get_Advance(face_->face, FT_Get_Char_Index(face_->face, code), FT_LOAD_NO_SCALE, &advance);
    // Rounding happens per character, not on the sum: 1139 of 2048 units at an em of 11 is 6.12,
    // so ten such characters take 60 pixels, not 61.
    width += std::lround(static_cast<double>(advance) * em_ / face_->units_per_em);
  }
  return {Saturated(width), CellHeight()};
}

}  // namespace platform
