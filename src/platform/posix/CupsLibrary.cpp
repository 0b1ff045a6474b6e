#include "CupsLibrary.h"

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
    // The run-time name of the client library's stable interface.
    if (!library_.Load("libcups.so.2")) {
        return false;
    }
#define QLX_CUPS_BIND(name) name = library_.FunctionNamed<decltype(name)>(#name);
    QLX_CUPS_FUNCTIONS(QLX_CUPS_BIND)
#undef QLX_CUPS_BIND
#define QLX_CUPS_FOUND(name) &&name != nullptr
    return true QLX_CUPS_FUNCTIONS(QLX_CUPS_FOUND);
#undef QLX_CUPS_FOUND
}

} // namespace qlx::platform
