#include "settings/font_combobox.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>

#include "settings/wx_text.h"

namespace settings {
namespace {

class FontEntry : public wxClientData {
 public:
  explicit FontEntry(FontDescription font) : font(std::move(font)) {}
  FontDescription font;
};

// Names equal but for case are ordered by their original spelling, so "ARIAL" precedes "Arial".
bool AlphabeticallyBefore(const FontDescription& a, const FontDescription& b) {
  platform::Text a_lower = platform::ToLower(a.face_name), b_lower = platform::ToLower(b.face_name);
  return a_lower != b_lower ? a_lower < b_lower : a.face_name < b.face_name;
}

}  // namespace

CFontCombobox::CFontCombobox(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, bool sorted)
    : wxChoice(parent, id, pos, size) {
  Fill(sorted);
}

const FontDescription& CFontCombobox::GetFont(unsigned index) const {
  // The unchecked cast relies on Fill attaching a FontEntry to each entry it appends.
  return static_cast<const FontEntry*>(GetClientObject(index))->font;
}

int CFontCombobox::AddNotInstalled(const platform::Text& name) {
  return Insert(ToWx(name) + " (not installed)", 0,
                new FontEntry(FontDescription{name, FC_WEIGHT_REGULAR, FC_SLANT_ROMAN, std::string()}));
}

void CFontCombobox::Fill(bool sorted) {
  std::vector<FontDescription> fonts = InstalledTrueTypeFonts();
  if (sorted) std::stable_sort(fonts.begin(), fonts.end(), AlphabeticallyBefore);
  for (FontDescription& font : fonts) {
    // Taken before the move below empties the description.
    wxString name = ToWx(font.face_name);
    // The control owns and deletes the FontEntry.
    Append(name, new FontEntry(std::move(font)));
  }
}

}  // namespace settings
