#pragma once

#include <string>

namespace qlx::platform {

// A shared library loaded by path for as long as the object lives. The capabilities extension
// loads the MDT library this way, and the driver host loads the extension.
class DynamicLibrary {
public:
    DynamicLibrary() = default;
    ~DynamicLibrary();
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;

    // Loads `path` with all its symbols bound now and kept private to it; false (with Error()
    // telling why) when it cannot be loaded. A library already held is let go first.
    bool Load(const std::string& path);
    // Lets the library go; true when nothing is held afterwards.
    bool Unload();
    bool IsLoaded() const { return handle_ != nullptr; }

    // The address of the exported symbol `name`, or null.
    void* Symbol(const char* name) const;
    template <typename Function> Function FunctionNamed(const char* name) const {
        return reinterpret_cast<Function>(Symbol(name));
    }

    const std::string& Error() const { return error_; }

private:
    void* handle_ = nullptr;
    std::string error_;
};

} // namespace qlx::platform
