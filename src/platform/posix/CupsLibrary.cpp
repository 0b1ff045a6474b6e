#include "CupsLibrary.h"

#include <dlfcn.h>

namespace qlx::platform {

const CupsLibrary* CupsLibrary::Get() {
    // Loaded once for the process, by whichever thread asks first; never let go, as a linked
    // library would not be.
    static const CupsLibrary* const loaded = [] {
        static CupsLibrary library;
        return library.Load() ? &library : nullptr;
    }();
    return loaded;
}

bool CupsLibrary::Load() {
    // The run-time name of the client library's stable interface. Never closed, not even at
    // exit: the library's own allocations stay reachable from its data, as they would for a
    // linked library, and nothing runs its code after it was unmapped.
    void* const handle = dlopen("libcups.so.2", RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (handle == nullptr) {
        return false;
    }
#define QLX_CUPS_BIND(name) name = reinterpret_cast<decltype(name)>(dlsym(handle, #name));
    QLX_CUPS_FUNCTIONS(QLX_CUPS_BIND)
#undef QLX_CUPS_BIND
#define QLX_CUPS_FOUND(name) &&name != nullptr
    return true QLX_CUPS_FUNCTIONS(QLX_CUPS_FOUND);
#undef QLX_CUPS_FOUND
}

} // namespace qlx::platform
