// The library's exported functions as the host looks them up by name.
#pragma once

#include "extension/pagewright_extension.h"

extern "C" {
using CreateExtensionObjectFunction = CPagewrightExtension* (*)();
using DeleteExtensionObjectFunction = void (*)(CPagewrightExtension*);
using GetTextFunction = int (*)(char16_t* buffer, int size);
using GetToolbarBitmapFunction = platform::HBITMAP (*)();
}
