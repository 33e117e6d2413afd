// The user guide, a PDF file beside the library: adorio.pwx comes with adorio.pdf.
#pragma once

#include "platform/text.h"

namespace settings {

// The library's path with every ".pwx64", then every ".pwx", then every
// ".upwx" replaced by ".pdf", letter case kept.
platform::Text HelpDocumentPath(platform::Text library_path);

// The full path of the file this code was loaded from.
platform::Text OwnLibraryPath();

// Hands the document to the desktop's opener and returns at once; a missing
// document shows nothing.
void OpenDocument(const platform::Text& path);

}  // namespace settings
