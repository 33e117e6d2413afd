// Editing a button: the settings sheet on a copy of the editable properties.
#include "extension/pagewright_extension.h"
#include "settings/edit_properties.h"

namespace {

// The properties the sheet edits, one list for the way in and the way back.
template <typename From, typename To>
void CopyEditable(const From& from, To& to) {
  to.LikesText = from.LikesText;
  to.ThankyouText = from.ThankyouText;
  to.VotingText = from.VotingText;
  to.UnlikedText = from.UnlikedText;
  to.IconColor = from.IconColor;
  to.IconHoverColor = from.IconHoverColor;
  to.TextColor = from.TextColor;
  to.Bold = from.Bold;
  to.Italic = from.Italic;
  to.IconSize = from.IconSize;
  to.FontSize = from.FontSize;
  to.FontName = from.FontName;
  to.Alignment = from.Alignment;
  to.Padding = from.Padding;
  to.IconLibrary = from.IconLibrary;
  to.IconName = from.IconName;
}

}  // namespace

void CPagewrightExtension::Properties(platform::HWND parent) {
  settings::SettingsValues values;
  CopyEditable(*this, values);
  values.FontLibraryFolder = FontLibraryFolder;  // where the sheet finds the icon libraries; never taken back
  if (!settings::EditProperties(parent, values)) return;
  CopyEditable(values, *this);
}
