// The icon libraries of the font library folder and the glyph names of
// each, as a person looks them up, and the warnings for names they lack.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/project/host_session.h"

namespace host {

// The sub-folders of the font library folder, in alphabetical order.
std::vector<std::string> LibraryNames(const HostSession& session);

// Whether a library of that name is there, exactly as the objects look for it.
bool HasLibrary(const HostSession& session, const std::string& library);

// That no library of the name is there, with the nearest names that are.
std::string NoSuchLibrary(const HostSession& session, const std::string& library);

// The library's glyph names in their listing order.
std::vector<std::string> GlyphNames(const HostSession& session, const std::string& library);

// What keeps the button's icon from showing, in one line: a library or an
// icon name the font library does not know, with the nearest names it does,
// or a font file that draws no icon (cut short, damaged). The record is
// stored all the same, as the designer stores it.
std::optional<std::string> IconWarning(const HostSession& session, const std::string& library, const std::string& name);

}  // namespace host
