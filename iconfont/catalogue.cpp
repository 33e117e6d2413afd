#include "iconfont/catalogue.h"

#include <array>

namespace iconfont {
namespace {

struct CatalogueRow {
  std::u16string_view display_name;
  std::u16string_view family_name;
};

// The size is part of the type: a row too many does not compile, while one too few leaves an empty
// row that an empty library name would match.
constexpr std::array<CatalogueRow, 21> kCatalogue = {{
    {u"Font Awesome", u"FontAwesome"},
    {u"Material Icons", u"Material Icons"},
    {u"Drip Icons", u"dripicons-v2"},
    {u"Elusive Icons", u"elusiveicons"},
    {u"Feather", u"feathericon"},
    {u"Font Awesome 5 Brands", u"Font Awesome 5 Brands"},
    {u"Font Awesome 5 Regular", u"Font Awesome 5 Free"},
    {u"Font Awesome 5 Solid", u"Font Awesome 5 Free Solid"},
    {u"Foundation Icons", u"fontcustom"},
    {u"Glyphicons Halflings", u"GLYPHICONS Halflings"},
    {u"Ionicons", u"Ionicons"},
    {u"Linea Arrows", u"linea-arrows-10"},
    {u"Linea Basic", u"linea-basic-10"},
    {u"Linea Basic Elaboration", u"linea-basic-elaboration-10"},
    {u"Linea Ecommerce", u"linea-ecommerce-10"},
    {u"Linea Music", u"linea-music-10"},
    {u"Linea Software", u"linea-software-10"},
    {u"Linea Weather", u"linea-weather-10"},
    {u"Linearicons Free", u"Linearicons-Free"},
    {u"LineAwesome", u"LineAwesome"},
    {u"Open Iconic", u"Icons iconic"},
}};

}  // namespace

bool IsFontAwesome(std::u16string_view library) { return library == u"Font Awesome" || library == u"FontAwesome"; }

bool IsMaterialIcons(std::u16string_view library) { return library == u"Material Icons"; }

std::optional<std::u16string_view> CatalogueFamilyName(std::u16string_view library) {
  for (const CatalogueRow& row : kCatalogue) {
    // The view points at a string literal, so it stays valid for the whole run.
    if (row.display_name == library) return row.family_name;
  }
  return std::nullopt;
}

}  // namespace iconfont
