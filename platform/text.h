// UTF-16 text as the host passes it, and the conversions the rest of the
// program needs at its edges (command lines, file names, Windows-1252 bytes).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

using Text = std::u16string;

// Invalid sequences become U+FFFD so that no input is dropped silently.
Text FromUtf8(std::string_view utf8);
std::string ToUtf8(std::u16string_view text);

// Bytes of the ANSI code page (Windows-1252) as wide text; the five bytes
// that code page leaves undefined map to the C1 controls of the same value.
Text FromWindows1252(std::string_view bytes);

// Changes the case of ASCII and Latin-1 letters, as the file-name and table
// comparisons of the host need; other characters are kept.
Text ToLower(std::u16string_view text);
Text ToUpper(std::u16string_view text);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);

// A null-terminated wide argument as text; a null pointer is empty text.
Text FromPointer(const char16_t* text);

}  // namespace platform
