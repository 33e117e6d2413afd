/*
 * Opens font files through one cache shared by the whole process. OpenFontFace takes the file's
 * current version, and FaceCache returns the face kept for it or loads one with FreeType. A failed
 * load is not kept, so the next call tries again.
 */
#include "iconfont/font_face.h"

#include "iconfont/file_version.h"
#include "iconfont/recent_files_cache.h"

namespace iconfont {
namespace {

// A page rarely uses more than a few libraries.
constexpr std::size_t kKeptFaces = 8;

struct FreeTypeLibrary {
  // A failed start leaves the handle null, which Open tests before using it.
  FreeTypeLibrary() { FT_Init_FreeType(&handle); }
  ~FreeTypeLibrary() { FT_Done_FreeType(handle); }

  FT_Library handle = nullptr;
};

class FaceCache {
 public:
  std::shared_ptr<FontFace> Open(const FileVersion& version) {
    if (const std::shared_ptr<FontFace>* kept = faces_.Find(version)) return *kept;
    FT_Face face = nullptr;
    if (library_.handle == nullptr || FT_New_Face(library_.handle, version.path.c_str(), 0, &face) != 0) return nullptr;
    return faces_.Keep(version, std::make_shared<FontFace>(face));
  }

 private:
  FreeTypeLibrary library_;  // declared first: its faces go before it does
  RecentFilesCache<std::shared_ptr<FontFace>> faces_{kKeptFaces};
};

}  // namespace

std::shared_ptr<FontFace> OpenFontFace(const platform::Text& path) {
  // Made on the first call and destroyed at exit, so callers must release their faces before then.
  static FaceCache cache;
  std::optional<FileVersion> version = CurrentVersion(path);
  return version ? cache.Open(*version) : nullptr;
}

}  // namespace iconfont
