/*
 * Asks fontconfig for the scalable TrueType faces it knows and reduces them to one face per
 * family. Faces without a family name and symbol fonts are dropped; among the rest, the face
 * nearest to regular weight and upright slant stays. The fontconfig objects are held by smart
 * pointers with matching deleters, so the result copies its strings out before they are released.
 */
#include "settings/installed_fonts.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <map>
#include <memory>

namespace settings {
namespace {

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
  void operator()(FcObjectSet* set) const { FcObjectSetDestroy(set); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

// The text belongs to the pattern, so it is copied. A missing value gives empty text.
std::string StringOf(FcPattern* pattern, const char* object) {
  FcChar8* value = nullptr;
  return FcPatternGetString(pattern, object, 0, &value) == FcResultMatch ? reinterpret_cast<char*>(value) : "";
}

// A failed look-up leaves `value` alone, so the fallback comes back.
int IntegerOf(FcPattern* pattern, const char* object, int fallback) {
  int value = fallback;
  FcPatternGetInteger(pattern, object, 0, &value);
  return value;
}

bool IsSymbolFont(FcPattern* pattern) {
  FcBool symbol = FcFalse;
  return FcPatternGetBool(pattern, FC_SYMBOL, 0, &symbol) == FcResultMatch && symbol;
}

// How far a face is from the family's regular one.
int DistanceFromRegular(const FontDescription& font) {
  // With fontconfig's numbers, regular italic is 0 + 100 = 100 away and upright bold 120 + 0 =
  // 120, so the italic wins.
  return std::abs(font.weight - FC_WEIGHT_REGULAR) + std::abs(font.slant - FC_SLANT_ROMAN);
}

}  // namespace

std::vector<FontDescription> InstalledTrueTypeFonts() {
  std::unique_ptr<FcPattern, PatternDeleter> wanted(FcPatternCreate());
  FcPatternAddBool(wanted.get(), FC_SCALABLE, FcTrue);
  FcPatternAddString(wanted.get(), FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
  std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
      FcObjectSetBuild(FC_FAMILY, FC_WEIGHT, FC_SLANT, FC_FILE, FC_SYMBOL, nullptr));
  std::unique_ptr<FcFontSet, FontSetDeleter> found(FcFontList(nullptr, wanted.get(), objects.get()));

  // The map's order also sorts the result by family name.
  std::map<std::string, FontDescription> by_family;
  for (int i = 0; found && i < found->nfont; ++i) {
    FcPattern* face = found->fonts[i];
    std::string family = StringOf(face, FC_FAMILY);
    if (family.empty() || IsSymbolFont(face)) continue;
    FontDescription font{platform::FromUtf8(family), IntegerOf(face, FC_WEIGHT, FC_WEIGHT_REGULAR),
                         IntegerOf(face, FC_SLANT, FC_SLANT_ROMAN), StringOf(face, FC_FILE)};
    auto [kept, added] = by_family.try_emplace(family, font);
    // On a tie the face found first stays.
    if (!added && DistanceFromRegular(font) < DistanceFromRegular(kept->second)) kept->second = font;
  }
  std::vector<FontDescription> fonts;
  for (auto& [family, font] : by_family) fonts.push_back(std::move(font));
  return fonts;
}

}  // namespace settings
