// The saved record of a button inside the host's project file. Its bytes
// must stay exactly as they are so that saved projects keep loading.
#include "extension/pagewright_extension.h"

namespace {

constexpr std::int32_t kRecordVersion = 100;

}  // namespace

void CPagewrightExtension::Serialize(platform::CArchive& archive) {
  if (archive.IsStoring()) {
    archive << kRecordVersion << ID << IconColor << IconHoverColor << TextColor << Alignment << FontSize << FontName
            << Bold << Italic << IconSize << Padding << DatabaseFileName << LikesText << ThankyouText << VotingText
            << UnlikedText << DisplayMode << IconLibrary << IconName;
    ExtraValues.Serialize(archive);
    return;
  }
  // Any version loads with this layout.
  std::int32_t version = 0;
  archive >> version >> ID >> IconColor >> IconHoverColor >> TextColor >> Alignment >> FontSize >> FontName >>
      Bold >> Italic >> IconSize >> Padding >> DatabaseFileName >> LikesText >> ThankyouText >> VotingText >>
      UnlikedText >> DisplayMode >> IconLibrary >> IconName;
  // The map holds exactly what the record held, never a merge with earlier loads.
  platform::CMapStringToString loaded(10);
  loaded.Serialize(archive);
  ExtraValues = std::move(loaded);
}
