#include "iconfont/json_glyph_map.h"

#include "iconfont/file_search.h"
#include "iconfont/file_version.h"
#include "iconfont/recent_files_cache.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "textparse/json_result.h"
#include "textparse/xml_document.h"

namespace iconfont {
namespace {

// A page rarely uses more than a few libraries.
constexpr std::size_t kKeptMaps = 8;

using textparse::CXmlDocument;
using textparse::CXmlElement;

bool LoadGlyphMap(CXmlDocument& document, const platform::Text& path) {
  try {
    return document.LoadJsonFile(path) == textparse::kJsonOk;
  } catch (const platform::InvalidArgumentError&) {
    return false;
  }
}

// A glyph key is one character or a code point in hexadecimal; every entry
// repeats it, so a longer one would let a small map fill memory with copies.
constexpr std::size_t kLongestGlyphKey = 64;

void AppendGlyphEntries(CXmlElement& glyph, std::vector<platform::Text>& entries) {
  if (glyph.GetName().size() > kLongestGlyphKey) return;
  for (CXmlElement* member = CXmlDocument::GetFirstChild(glyph); member; member = CXmlDocument::GetNextChild(glyph)) {
    entries.push_back(member->GetValue() + u"|" + glyph.GetName());
  }
}

std::vector<platform::Text> ReadGlyphMapFile(const platform::Text& path) {
  std::vector<platform::Text> entries;
  CXmlDocument document;
  if (!LoadGlyphMap(document, path)) return entries;
  CXmlElement& root = document.GetRoot();
  for (CXmlElement* icons = CXmlDocument::GetFirstChild(root); icons; icons = CXmlDocument::GetNextChild(root)) {
    if (!platform::EqualsNoCase(icons->GetName(), u"icons")) continue;
    for (CXmlElement* glyph = CXmlDocument::GetFirstChild(*icons); glyph; glyph = CXmlDocument::GetNextChild(*icons)) {
      AppendGlyphEntries(*glyph, entries);
    }
  }
  return entries;
}

}  // namespace

platform::Text GlyphMapFilePath(const Folders& folders, const platform::Text& library) {
  platform::Text folder = LibraryFolder(folders, library);
  std::vector<platform::FoundFile> found = platform::FindFiles(folder + u"*.json");
  if (found.empty()) found = platform::FindFiles(folder + u"*.ijmap");
  return FirstFilePath(folder, found);
}

void AppendGlyphMapFileEntries(const platform::Text& path, platform::CStringArray& entries) {
  // Parsing dominates a look-up, so each version of a file is parsed once.
  static RecentFilesCache<std::vector<platform::Text>> kept_maps(kKeptMaps);
  std::optional<FileVersion> version = CurrentVersion(path);
  if (!version) return;
  const std::vector<platform::Text>* kept = kept_maps.Find(*version);
  if (kept == nullptr) kept = &kept_maps.Keep(*version, ReadGlyphMapFile(path));
  for (const platform::Text& entry : *kept) entries.Add(entry);
}

}  // namespace iconfont
