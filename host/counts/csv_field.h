// One field of the owner's CSV exports (RFC 4180), safe to open in a
// spreadsheet.
#pragma once

#include <string>

namespace host {

// Quoted where it holds a comma, a quote or a line end; an apostrophe before
// a text a spreadsheet would take for a formula.
std::string CsvField(const std::string& raw);

}  // namespace host
