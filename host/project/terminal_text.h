// Text from a file or a stranger, made safe to print on a terminal or into a
// log, which would obey the control characters in it (a title, a cursor
// move, a colour, text shown in reverse).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// Every byte of a control character as \xNN: C0, DEL and C1 (also a bare
// 8-bit C1 byte such as 0x9B), the bidirectional embeddings, overrides and
// isolates (U+202A to U+202E, U+2066 to U+2069), and any byte that is not
// part of UTF-8; the backslash doubled, so that every escape reads back one way.
std::string TerminalSafe(std::string_view text);

// TerminalSafe of each line, the line feeds between them kept.
std::string TerminalLines(std::string_view text);

// The characters of UTF-8 text, as a terminal gives each one column.
std::size_t TerminalWidth(std::string_view text);

}  // namespace host
