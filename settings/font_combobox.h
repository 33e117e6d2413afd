// The list of installed fonts the button's text font is picked from. It
// fills itself when created; each entry carries its font's description.
#pragma once

#include <wx/choice.h>

#include "settings/installed_fonts.h"

namespace settings {

class CFontCombobox : public wxChoice {
 public:
  // `sorted`: entries in alphabetical order, letter case ignored, as the
  // desktop lists fonts; otherwise in fontconfig's order of families.
  CFontCombobox(wxWindow* parent, int id, const wxPoint& pos, const wxSize& size, bool sorted);

  // The description carried by an entry.
  const FontDescription& GetFont(unsigned index) const;
  // Puts first an entry "NAME (not installed)" for a font the list lacks,
  // carrying NAME; returns its index.
  int AddNotInstalled(const platform::Text& name);

 private:
  void Fill(bool sorted);
};

}  // namespace settings
