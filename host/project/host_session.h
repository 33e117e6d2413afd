// What the host hands every object before it asks for output: its id, its
// rectangle, the folders and the publish sub-folder table.
#pragma once

#include <string>

#include "host/project/extension_library.h"
#include "host/project/project_file.h"
#include "host/project/record_fields.h"
#include "iconfont/folders.h"
#include "platform/string_array.h"

namespace host {

struct HostFolders {
  std::string font_library;  // one sub-folder per icon font library
  std::string font_awesome;  // holds fontawesome-webfont.ttf
};

class HostSession {
 public:
  HostSession(const ExtensionLibrary& library, HostFolders folders) : library_(library), folders_(std::move(folders)) {}

  const ExtensionLibrary& Library() const { return library_; }
  const HostFolders& Folders() const { return folders_; }
  // The folders as every object is handed them.
  iconfont::Folders IconFolders() const;

  // A new button with the extension's defaults; throws std::runtime_error
  // when the project has used every element number.
  PlacedButton Place(Project& project) const;

  // The object of a placed button, loaded from its record and set up. A
  // record that fails to load throws std::runtime_error naming the button.
  ExtensionLibrary::Object Open(const PlacedButton& button, platform::CStringArray& publish_folders) const;

  // Stores the object's record into the button, as the host saves a page.
  static void Save(CPagewrightExtension& object, PlacedButton& button);

 private:
  void HandOver(CPagewrightExtension& object, const PlacedButton& button,
                platform::CStringArray& publish_folders) const;

  const ExtensionLibrary& library_;
  HostFolders folders_;
};

// The button's record as the host reads it; a damaged one throws
// std::runtime_error naming the button.
Record ReadRecord(const PlacedButton& button);

// The button's output with every $ID$ replaced by its element id.
std::string WithElementId(const platform::Text& text, const std::string& element_id);

}  // namespace host
