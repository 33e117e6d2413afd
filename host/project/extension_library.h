// The extension library loaded the way the host loads it: dlopen, then its
// five functions looked up by name.
#pragma once

#include <memory>
#include <string>

#include "extension/exports.h"

namespace host {

class ExtensionLibrary {
 public:
  // Throws std::runtime_error naming the path and the loader's reason.
  explicit ExtensionLibrary(const std::string& path);
  ~ExtensionLibrary();
  ExtensionLibrary(const ExtensionLibrary&) = delete;
  ExtensionLibrary& operator=(const ExtensionLibrary&) = delete;

  using Object = std::unique_ptr<CPagewrightExtension, DeleteExtensionObjectFunction>;
  Object Create() const;

  std::u16string Description() const;
  std::u16string ToolbarText() const;
  platform::HBITMAP ToolbarBitmap() const { return get_toolbar_bitmap_(); }
  // The file it was loaded from.
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  void* handle_;
  CreateExtensionObjectFunction create_;
  DeleteExtensionObjectFunction delete_;
  GetTextFunction get_description_;
  GetTextFunction get_toolbar_text_;
  GetToolbarBitmapFunction get_toolbar_bitmap_;
};

}  // namespace host
