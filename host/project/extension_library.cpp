/*
 * Loads the extension with dlopen and resolves its five functions in the constructor, so that an
 * ExtensionLibrary that exists can be called without further checks. Objects are made and deleted
 * by the library's own functions, and so must be gone before the library is closed.
 */
#include "host/project/extension_library.h"

#include <dlfcn.h>

#include <stdexcept>

#include "host/system/folder_of.h"

namespace host {
namespace {

template <typename Function>
Function Lookup(void* handle, const char* name) {
  auto function = reinterpret_cast<Function>(dlsym(handle, name));
  if (!function) throw std::runtime_error(std::string("the library exports no ") + name);
  return function;
}

// The size passed counts char16_t units, not bytes. The function must leave a terminating zero in
// the buffer, because the return reads up to it.
std::u16string CallTextFunction(GetTextFunction function) {
  char16_t buffer[256];
  function(buffer, static_cast<int>(std::size(buffer)));
  return buffer;
}

}  // namespace

// RTLD_NOW makes an unresolved symbol fail here rather than at a later call; RTLD_LOCAL keeps the
// library's symbols from being used by libraries loaded afterwards.
ExtensionLibrary::ExtensionLibrary(const std::string& path)
    : path_(path), handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
  if (!handle_) throw std::runtime_error("cannot load the extension library " + path + ": " + dlerror());
  try {
    create_ = Lookup<CreateExtensionObjectFunction>(handle_, "CreateExtensionObject");
    delete_ = Lookup<DeleteExtensionObjectFunction>(handle_, "DeleteExtensionObject");
    get_description_ = Lookup<GetTextFunction>(handle_, "GetDescription");
    get_toolbar_text_ = Lookup<GetTextFunction>(handle_, "GetToolbarText");
    get_toolbar_bitmap_ = Lookup<GetToolbarBitmapFunction>(handle_, "GetToolbarBitmap");
  } catch (...) {
    // The destructor does not run for a constructor that throws, so the handle is closed here.
    dlclose(handle_);
    throw;
  }
}

ExtensionLibrary::~ExtensionLibrary() { dlclose(handle_); }

ExtensionLibrary::Object ExtensionLibrary::Create() const {
  CPagewrightExtension* object = create_();
  if (!object) throw std::runtime_error("the extension could not create an object");
  return Object(object, delete_);
}

std::u16string ExtensionLibrary::Description() const { return CallTextFunction(get_description_); }

std::u16string ExtensionLibrary::ToolbarText() const { return CallTextFunction(get_toolbar_text_); }

}  // namespace host
