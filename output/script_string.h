// Text placed between the single quotes of an inline script.
#pragma once

#include "platform/text.h"

namespace output {

// Escapes what would end the string or the script element early; the text
// otherwise stays as it is, so labels keep working as HTML fragments.
platform::Text ScriptStringContent(std::u16string_view text);

}  // namespace output
