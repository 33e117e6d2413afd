// An extension library that hands out the objects of the real one, built
// beside it, and writes a line into the file ADORIO_CREATED_LOG names for each
// object created: how tests see how often the host creates an object.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

#include "extension/exports.h"

namespace {

template <typename Function>
Function Real(const char* name) {
  static void* const library = dlopen(ADORIO_EXTENSION, RTLD_NOW | RTLD_LOCAL);
  return reinterpret_cast<Function>(dlsym(library, name));
}

void Log() {
  const char* log = std::getenv("ADORIO_CREATED_LOG");
  if (!log) return;
  if (std::FILE* file = std::fopen(log, "a")) {
    std::fputs("created\n", file);
    std::fclose(file);
  }
}

}  // namespace

extern "C" {

ADORIO_EXPORT CPagewrightExtension* CreateExtensionObject() {
  Log();
  return Real<CreateExtensionObjectFunction>("CreateExtensionObject")();
}

ADORIO_EXPORT void DeleteExtensionObject(CPagewrightExtension* object) {
  Real<DeleteExtensionObjectFunction>("DeleteExtensionObject")(object);
}

ADORIO_EXPORT int GetDescription(char16_t* buffer, int size) {
  return Real<GetTextFunction>("GetDescription")(buffer, size);
}

ADORIO_EXPORT int GetToolbarText(char16_t* buffer, int size) {
  return Real<GetTextFunction>("GetToolbarText")(buffer, size);
}

ADORIO_EXPORT platform::HBITMAP GetToolbarBitmap() { return Real<GetToolbarBitmapFunction>("GetToolbarBitmap")(); }

}  // extern "C"
