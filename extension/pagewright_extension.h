// One like button placed on a page of the host. The host drives it only
// through the virtual operations below, whose order is the host's slot order:
// never reorder, insert or remove a virtual declaration.
#pragma once

#include <cstdint>

#include "iconfont/folders.h"
#include "platform/archive.h"
#include "platform/handles.h"
#include "platform/string_array.h"
#include "platform/string_map.h"
#include "platform/text.h"

// Gives the class default visibility, so its members and its vtable stay in the library's dynamic
// symbol table even if the rest is built with hidden symbols. The exports test looks up both
// there.
#define ADORIO_EXPORT __attribute__((visibility("default")))

class ADORIO_EXPORT CPagewrightExtension {
 public:
  using Text = platform::Text;
  using CStringArray = platform::CStringArray;

  CPagewrightExtension();
  CPagewrightExtension(const CPagewrightExtension&) = delete;
  CPagewrightExtension& operator=(const CPagewrightExtension&) = delete;

  virtual ~CPagewrightExtension();                                                           // slot 0
  virtual int GetVersion();                                                                  // 1
  virtual void Draw(platform::HDC dc, const platform::RECT* rect);                           // 2
  virtual void Properties(platform::HWND parent);                                            // 3
  virtual Text GetHtml(const char16_t* ignored);                                             // 4
  virtual Text GetHeaderHtml();                                                              // 5
  virtual int CopyFiles(const char16_t* folder, const char16_t* ignored);                    // 6
  virtual void Move(const platform::RECT* rect);                                             // 7
  virtual void Serialize(platform::CArchive& archive);                                       // 8
  virtual int GetAssetCount();                                                               // 9
  virtual void GetMinimumSize(int& width, int& height);                                      // 10
  virtual Text GetBeginOfBodyHTML();                                                         // 11
  virtual Text GetBkColor();                                                                 // 12
  virtual Text GetBkImage();                                                                 // 13
  virtual void IncludeResource(CStringArray& resources);                                     // 14
  virtual void SetSiteStructure(const char16_t* structure);                                  // 15
  virtual void SetID(int id);                                                                // 16
  virtual int GetURLCount();                                                                 // 17
  virtual int IncludePngFix();                                                               // 18
  virtual Text GetBreakPointCSS(int index, int width, int height, int flags);                // 19
  virtual void SetStyleSheet(const char16_t* style_sheet);                                   // 20
  virtual Text GetEndOfBodyHTML();                                                           // 21
  virtual int UseDIV();                                                                      // 22
  virtual Text GetAssetFileName(int index);                                                  // 23
  virtual void SetAssetFileName(int index, const char16_t* name);                            // 24
  virtual Text GetDocumentReadyScript();                                                     // 25
  virtual void SetURL(int index, const char16_t* url);                                       // 26
  virtual Text GetTheme();                                                                   // 27
  virtual void SetPublishFolders(CStringArray& folders);                                     // 28
  virtual void SetUniqueName(const char16_t* name);                                          // 29
  virtual void SetRootFolder(const char16_t* folder);                                        // 30
  virtual void SetSharedFolder(const char16_t* folder);                                      // 31
  virtual Text GetStartofPageHTML();                                                         // 32
  virtual Text GetURL(int index);                                                            // 33
  virtual Text GetCSS();                                                                     // 34
  virtual void IncludeFonts(CStringArray& fonts);                                            // 35
  virtual int GetDisplayMode();                                                              // 36
  virtual void LoadBreakpointData(int index, int unused);                                    // 37
  virtual Text GetUniqueName();                                                              // 38
  virtual void SetFontLibraryFolder(const char16_t* library, const char16_t* font_awesome);  // 39
  virtual Text GetFontLibrary();                                                             // 40

  // Resets the editable texts and sizes but keeps ID and the font folders, which come from the
  // host.
  void SetDefaults();
  Text GetSharedFolder() const;
  // Returns RootFolder, or the fallback when RootFolder is empty.
  Text GetPublishRoot(const char16_t* fallback) const;
  Text GetPublishSubFolder(const char16_t* file_name);
  Text PrepareImagesFolder(const char16_t* folder, const char16_t* file_name);
  Text GetIconFontFileName(const char16_t* library);
  Text GetFontAwesomeFileName();
  Text GetFamilyName(const char16_t* library);
  void GetIconFontMap(const char16_t* library, CStringArray& entries);
  // Keeps what it finds in GlyphCache, which is why it is not const.
  Text GetIconFontGlyph(const char16_t* library, const char16_t* name);
  Text GetIconSVG(const char16_t* name);

  // Stored by Move. Draw works in the rectangle passed to it and leaves this one alone.
  platform::RECT Bounds{};
  std::int32_t ID = 0;
  Text DatabaseFileName;
  Text LikesText;
  Text VotingText;
  Text ThankyouText;
  Text UnlikedText;
  std::uint32_t IconColor = 0;
  std::uint32_t IconHoverColor = 0;
  std::uint32_t TextColor = 0;
  Text IconName;
  Text FontName;
  std::int32_t FontSize = 0;
  std::int32_t Bold = 0;
  std::int32_t Italic = 0;
  std::int32_t IconSize = 0;
  std::int32_t Alignment = 0;
  // Signed: a record holding -3 loads as -3.
  std::int32_t Padding = 0;
  std::int32_t DisplayMode = 0;
  // Each entry pairs a file extension with a folder, as in "js|scripts". Building the head block
  // lower-cases entries in place, so "JS|SCRIPTS" is changed here too.
  CStringArray PublishFolders;
  Text RootFolder;
  Text SharedFolder;
  // Stays -1 until LoadBreakpointData gives an index; not saved.
  std::int32_t BreakpointIndex = -1;
  // Saved right after the last listed field. A load replaces the whole map.
  platform::CMapStringToString ExtraValues{10};
  Text IconLibrary;
  Text FontLibraryFolder;
  Text FontAwesomeFolder;
  // Set: the page names no icon font, since the icon is written as inline SVG.
  std::int32_t OmitFontLibrary = 1;
  // Keyed by library and name joined with a bar, as in "Font Awesome|heart". Not saved, and kept
  // across loads.
  platform::CMapStringToString GlyphCache{10};

 private:
  iconfont::Folders IconFolders() const;
};
