#include "platform/DynamicLibrary.h"

#include "WindowsText.h"

namespace qlx::platform {

DynamicLibrary::~DynamicLibrary() {
    Unload();
}

bool DynamicLibrary::Load(const std::string& path) {
    Unload();
    error_.clear();
    // The library's own folder is searched for what it imports, as the driver folder's
    // libraries expect; no error box stops a process that has no one to click it.
    const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
    // The altered search path takes the folder from the path, which must use backslashes.
    std::string windowsPath = path;
    for (char& c : windowsPath) {
        if (c == '/')
            c = '\\';
    }
    HMODULE module = LoadLibraryExA(windowsPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    const DWORD error = module == nullptr ? GetLastError() : ERROR_SUCCESS;
    SetErrorMode(previous);
    if (module == nullptr) {
        error_ = "cannot load " + path + ": " + win32::MessageFor(error);
        return false;
    }
    handle_ = reinterpret_cast<void*>(module);
    return true;
}

bool DynamicLibrary::Unload() {
    if (handle_ == nullptr)
        return true;
    HMODULE module = reinterpret_cast<HMODULE>(handle_);
    handle_ = nullptr;
    return FreeLibrary(module) != 0;
}

void* DynamicLibrary::Symbol(const char* name) const {
    if (handle_ == nullptr || name == nullptr)
        return nullptr;
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name));
}

} // namespace qlx::platform
