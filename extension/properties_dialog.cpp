// Editing a button: the settings sheet on a copy of the editable properties.
#include "extension/pagewright_extension.h"
#include "platform/window/window.h"
#include "settings/properties.h"

void CPagewrightExtension::Properties(platform::HWND parent) {
  settings::SettingsValues values;
  values.LikesText = LikesText;
  values.ThankyouText = ThankyouText;
  values.VotingText = VotingText;
  values.UnlikedText = UnlikedText;
  values.IconColor = IconColor;
  values.IconHoverColor = IconHoverColor;
  values.TextColor = TextColor;
  values.Bold = Bold;
  values.Italic = Italic;
  values.IconSize = IconSize;
  values.FontSize = FontSize;
  values.FontName = FontName;
  values.Alignment = Alignment;
  values.Padding = Padding;
  values.IconLibrary = IconLibrary;
  values.FontLibraryFolder = FontLibraryFolder;
  values.IconName = IconName;
  if (!settings::Properties(platform::WindowOf(parent), values)) return;
  LikesText = values.LikesText;
  ThankyouText = values.ThankyouText;
  VotingText = values.VotingText;
  UnlikedText = values.UnlikedText;
  IconColor = values.IconColor;
  IconHoverColor = values.IconHoverColor;
  TextColor = values.TextColor;
  Bold = values.Bold;
  Italic = values.Italic;
  IconSize = values.IconSize;
  FontSize = values.FontSize;
  FontName = values.FontName;
  Alignment = values.Alignment;
  Padding = values.Padding;
  IconLibrary = values.IconLibrary;
  IconName = values.IconName;
}
