// Text from a file or a stranger, made safe to print on a terminal, which
// would obey the control characters in it (a title, a cursor move, a colour).
#pragma once

#include <string>
#include <string_view>

namespace host {

// Control characters (C0, DEL, and C1 as UTF-8 writes them) as \xNN, and the
// backslash doubled, so that every escape reads back one way.
std::string TerminalSafe(std::string_view text);

}  // namespace host
