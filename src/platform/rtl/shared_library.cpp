/*
 * Opens the library at most once, a failed attempt included, and finds symbols only while it is
 * open.
 */
#include "platform/rtl/shared_library.h"

#include <dlfcn.h>

bool TSharedLibrary::Open() {
  if (!tried_) {
    tried_ = true;
    handle_ = dlopen(fileName_.c_str(), RTLD_NOW | RTLD_LOCAL);
  }
  return handle_ != nullptr;
}

void* TSharedLibrary::symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }
