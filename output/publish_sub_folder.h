// The host's publish sub-folder table: entries "extension|folder" that say
// into which sub-folder of the publish folder files of a kind go.
#pragma once

#include "platform/string_array.h"
#include "platform/text.h"

namespace output {

// The sub-folder for the extension of `file_name`, or empty text. Entries are
// lower-cased in place, and when several match, the last one decides.
platform::Text PublishSubFolder(platform::CStringArray& publish_folders, std::u16string_view file_name);

}  // namespace output
