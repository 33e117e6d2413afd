// The button's properties that the settings page edits, in the page's
// order of members.
#pragma once

#include <cstdint>

#include "platform/color_ref.h"
#include "platform/text.h"

namespace settings {

struct SettingsValues {
  platform::Text FontName;
  std::int32_t FontSize = 0;
  platform::COLORREF IconColor = 0;
  platform::COLORREF IconHoverColor = 0;
  platform::COLORREF TextColor = 0;
  platform::Text FontLibraryFolder;  // given to the page, never taken back
  platform::Text IconName;
  platform::Text IconLibrary;
  platform::Text LikesText;
  std::int32_t Padding = 0;
  std::int32_t Bold = 0;
  std::int32_t Italic = 0;
  std::int32_t IconSize = 0;
  std::int32_t Alignment = 0;  // -1 when the list has no selection
  platform::Text VotingText;
  platform::Text UnlikedText;
  platform::Text ThankyouText;
};

}  // namespace settings
