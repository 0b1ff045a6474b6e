/*
 * Holds at most one library opened with dlopen, closing any earlier one before each load and on
 * destruction, and keeps the loader's error text when a load fails.
 */
#include "platform/DynamicLibrary.h"

#include <dlfcn.h>

namespace qlx::platform {

DynamicLibrary::~DynamicLibrary() {
    Unload();
}

bool DynamicLibrary::Load(const std::string& path) {
    Unload();
    error_.clear();
    // RTLD_NOW resolves every symbol here, so a missing one fails the load rather than a later
    // call.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* why = dlerror();
        error_ = why != nullptr ? why : "cannot load " + path;
        return false;
    }
    return true;
}

bool DynamicLibrary::Unload() {
    if (handle_ == nullptr)
        return true;
    void* handle = handle_;
    // Cleared before dlclose, so the object reads as unloaded even when the close fails.
    handle_ = nullptr;
    return dlclose(handle) == 0;
}

void* DynamicLibrary::Symbol(const char* name) const {
    if (handle_ == nullptr || name == nullptr)
        return nullptr;
    return dlsym(handle_, name);
}

} // namespace qlx::platform
