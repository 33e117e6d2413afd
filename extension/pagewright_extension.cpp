#include "extension/pagewright_extension.h"

#include <algorithm>

#include "iconfont/icon_fonts.h"
#include "output/head_script.h"
#include "output/markup.h"
#include "output/publish_sub_folder.h"
#include "output/runtime_files.h"
#include "output/style_sheet.h"
#include "preview/preview.h"
#include "resources/resources.h"

using platform::FromPointer;
using Text = CPagewrightExtension::Text;

namespace {

// The preview looks glyphs up through the object itself, so that its glyph cache serves later repaints.
class ObjectGlyphs : public preview::GlyphSource {
 public:
  // Keeps only a reference, so it must not outlive the object; Draw creates one on the stack for a
  // single call.
  explicit ObjectGlyphs(CPagewrightExtension& object) : object_(object) {}
  Text GetFamilyName(const Text& library) override { return object_.GetFamilyName(library.c_str()); }
  Text GetIconFontGlyph(const Text& library, const Text& name) override {
    return object_.GetIconFontGlyph(library.c_str(), name.c_str());
  }

 private:
  CPagewrightExtension& object_;
};

// Writes an embedded resource into a folder; a missing resource writes nothing.
bool WriteResourceFile(const char16_t* name, const char16_t* type, const Text& folder, const char16_t* file_name) {
  // A missing resource counts as success, so false can come only from WriteFileInto.
  auto bytes = resources::FindResource(name, type);
  return !bytes || output::WriteFileInto(folder, file_name, *bytes);
}

}  // namespace

CPagewrightExtension::CPagewrightExtension() { SetDefaults(); }

CPagewrightExtension::~CPagewrightExtension() = default;

// Gives a new object a complete set of values, so that it can be drawn or published before the
// host changes anything.
void CPagewrightExtension::SetDefaults() {
  IconColor = 0x0000FF;
  TextColor = 0x000000;
  Bold = 0;
  Italic = 0;
  Padding = 0;
  IconHoverColor = 0x0000FF;
  IconSize = 24;
  Alignment = 0;
  DisplayMode = 1;
  FontSize = 10;
  FontName = u"Arial";
  DatabaseFileName = u"adorio_db.txt";
  LikesText = u"Likes";
  ThankyouText = u"Thank you!";
  VotingText = u"Voting...";
  UnlikedText = u"Unliked";
  IconLibrary = u"Font Awesome";
  IconName = u"heart";
}

int CPagewrightExtension::GetVersion() { return 11; }

// Without a device context or a rectangle nothing is drawn. The settings are passed by position,
// so their order must match the struct the preview expects; two swapped neighbours of the same
// type, such as Bold and Italic, would still compile.
void CPagewrightExtension::Draw(platform::HDC dc, const platform::RECT* rect) {
  if (!dc || !rect) return;
  ObjectGlyphs glyphs(*this);
  preview::Draw(dc, *rect,
                {Padding, FontName, FontSize, Bold, Italic, TextColor, Alignment, IconSize, LikesText, IconName,
                 IconLibrary, IconColor},
                glyphs);
}

// The icon is embedded as SVG, looked up by IconName in the current IconLibrary; the argument is
// not used.
Text CPagewrightExtension::GetHtml(const char16_t*) { return output::Markup(GetIconSVG(IconName.c_str()), LikesText); }

Text CPagewrightExtension::GetHeaderHtml() {
  // Asks with the same name, x.js, as CopyFiles does. If the two names differed, the page could
  // refer to a folder other than the one the script is written to.
  Text script_folder = GetPublishSubFolder(u"x.js");
  return output::HeadScript(script_folder, {LikesText, ThankyouText, VotingText, UnlikedText});
}

int CPagewrightExtension::CopyFiles(const char16_t* folder, const char16_t*) {
  Text base = output::WithOneTrailingSeparator(FromPointer(folder));
  // Each file is written on its own: a client script that fails leaves the endpoint to be written.
  for (const output::RuntimeFile& file : output::kRuntimeFiles) {
    Text sub = file.by_sub_folder_table ? PrepareImagesFolder(base.c_str(), file.name) : Text();
    WriteResourceFile(file.resource, file.type, base + sub, file.name);
  }
  return 1;
}

// A null rectangle leaves the earlier bounds in place.
void CPagewrightExtension::Move(const platform::RECT* rect) {
  if (rect) Bounds = *rect;
}

// The one asset is the database file, so GetAssetFileName and SetAssetFileName can ignore their
// index.
int CPagewrightExtension::GetAssetCount() { return 1; }

// The minimum is a square of the icon's size; the caption text is not counted.
void CPagewrightExtension::GetMinimumSize(int& width, int& height) { width = height = IconSize; }

Text CPagewrightExtension::GetBeginOfBodyHTML() { return {}; }
Text CPagewrightExtension::GetBkColor() { return {}; }
Text CPagewrightExtension::GetBkImage() { return {}; }
void CPagewrightExtension::IncludeResource(CStringArray&) {}
void CPagewrightExtension::SetSiteStructure(const char16_t*) {}
void CPagewrightExtension::SetID(int id) { ID = id; }
int CPagewrightExtension::GetURLCount() { return 0; }
int CPagewrightExtension::IncludePngFix() { return 0; }
Text CPagewrightExtension::GetBreakPointCSS(int, int, int, int) { return {}; }
void CPagewrightExtension::SetStyleSheet(const char16_t*) {}
Text CPagewrightExtension::GetEndOfBodyHTML() { return {}; }
int CPagewrightExtension::UseDIV() { return 1; }
Text CPagewrightExtension::GetAssetFileName(int) { return DatabaseFileName; }
void CPagewrightExtension::SetAssetFileName(int, const char16_t* name) { DatabaseFileName = FromPointer(name); }
Text CPagewrightExtension::GetDocumentReadyScript() { return {}; }
void CPagewrightExtension::SetURL(int, const char16_t*) {}
Text CPagewrightExtension::GetTheme() { return {}; }

void CPagewrightExtension::SetPublishFolders(CStringArray& folders) {
  // Emptied first, so the new list replaces the old one instead of adding to it.
  PublishFolders.RemoveAll();
  PublishFolders.Copy(folders);
}

void CPagewrightExtension::SetUniqueName(const char16_t*) {}
void CPagewrightExtension::SetRootFolder(const char16_t* folder) { RootFolder = FromPointer(folder); }
void CPagewrightExtension::SetSharedFolder(const char16_t* folder) { SharedFolder = FromPointer(folder); }
Text CPagewrightExtension::GetStartofPageHTML() { return {}; }
Text CPagewrightExtension::GetURL(int) { return {}; }

Text CPagewrightExtension::GetCSS() {
  return output::StyleSheet(
      {Alignment, TextColor, FontName, Bold, FontSize, Italic, Padding, IconColor, IconSize, IconHoverColor});
}

void CPagewrightExtension::IncludeFonts(CStringArray& fonts) {
  // Adds the font only when the list lacks it, so objects that share a list and a font do not
  // enter it twice. The comparison is exact, so a name in other letter case counts as another
  // font.
  if (std::find(fonts.begin(), fonts.end(), FontName) == fonts.end()) fonts.Add(FontName);
}

// The stored mode 1 is reported as 3, and other values pass unchanged. The field itself keeps 1,
// so code that reads DisplayMode directly sees a different number from the host.
int CPagewrightExtension::GetDisplayMode() { return DisplayMode == 1 ? 3 : DisplayMode; }

void CPagewrightExtension::LoadBreakpointData(int index, int) { BreakpointIndex = index; }

Text CPagewrightExtension::GetUniqueName() { return {}; }

void CPagewrightExtension::SetFontLibraryFolder(const char16_t* library, const char16_t* font_awesome) {
  FontLibraryFolder = FromPointer(library);
  FontAwesomeFolder = FromPointer(font_awesome);
}

// Empty text while OmitFontLibrary is set; IconLibrary itself stays as it is, so icon lookups go
// on working.
Text CPagewrightExtension::GetFontLibrary() { return OmitFontLibrary ? Text() : IconLibrary; }

Text CPagewrightExtension::GetSharedFolder() const { return SharedFolder; }

Text CPagewrightExtension::GetPublishRoot(const char16_t* fallback) const {
  // The fallback counts only while no root folder is set.
  return RootFolder.empty() ? FromPointer(fallback) : RootFolder;
}

Text CPagewrightExtension::GetPublishSubFolder(const char16_t* file_name) {
  return output::PublishSubFolder(PublishFolders, FromPointer(file_name));
}

// Creates the subfolder below folder and returns only the relative part with a closing backslash,
// ready to be put between a base and a file name. An empty subfolder stays empty, since a lone
// backslash would double the separator of the base.
Text CPagewrightExtension::PrepareImagesFolder(const char16_t* folder, const char16_t* file_name) {
  Text sub = GetPublishSubFolder(file_name);
  output::CreateDirectoryPath(FromPointer(folder) + sub);
  return sub.empty() ? sub : sub + u"\\";
}

// Built from the fields at each call, so a later SetFontLibraryFolder takes effect at the next
// lookup.
iconfont::Folders CPagewrightExtension::IconFolders() const { return {FontLibraryFolder, FontAwesomeFolder}; }

Text CPagewrightExtension::GetIconFontFileName(const char16_t* library) {
  return iconfont::GetIconFontFileName(IconFolders(), FromPointer(library));
}

Text CPagewrightExtension::GetFontAwesomeFileName() { return iconfont::GetFontAwesomeFileName(IconFolders()); }

Text CPagewrightExtension::GetFamilyName(const char16_t* library) {
  return iconfont::GetFamilyName(IconFolders(), FromPointer(library));
}

void CPagewrightExtension::GetIconFontMap(const char16_t* library, CStringArray& entries) {
  iconfont::GetIconFontMap(IconFolders(), FromPointer(library), entries);
}

// Passes the object's GlyphCache along, so the lookup can reuse entries from earlier calls.
Text CPagewrightExtension::GetIconFontGlyph(const char16_t* library, const char16_t* name) {
  return iconfont::GetIconFontGlyph(IconFolders(), GlyphCache, FromPointer(library), FromPointer(name));
}

// Takes the library from the object's IconLibrary, unlike the lookups above that receive it as an
// argument.
Text CPagewrightExtension::GetIconSVG(const char16_t* name) {
  return iconfont::GetIconSVG(IconFolders(), IconLibrary, FromPointer(name));
}
