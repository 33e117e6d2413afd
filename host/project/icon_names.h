// The icon libraries of the font library folder and the glyph names of
// each, as a person looks them up, and the warnings for names they lack.
#pragma once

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

// One line per icon property the font library does not know, with the
// nearest names it does; none when both are known. The record is stored
// all the same, as the designer stores it.
std::vector<std::string> IconWarnings(const HostSession& session, const std::string& element_id, const Record& record);

}  // namespace host
