#pragma once

#include <cups/cups.h>

namespace qlx::platform {

// The CUPS client library, loaded at a CUPS spooler's first request rather than linked:
// it brings about twenty libraries whose loading and start-up cost every program start
// (10.7 M instructions, 3.6 MB), also those that never ask CUPS anything (the printers
// file's spooler, most labelmedia commands). Its header still gives every function its type,
// and nothing may call the linked names: the program no longer links them.
#define QLX_CUPS_FUNCTIONS(X)                                                                      \
    X(cupsDoFileRequest)                                                                           \
    X(cupsDoRequest)                                                                               \
    X(cupsFreeDests)                                                                               \
    X(cupsGetDest)                                                                                 \
    X(cupsGetDests2)                                                                               \
    X(cupsGetFd)                                                                                   \
    X(cupsGetOption)                                                                               \
    X(cupsLastError)                                                                               \
    X(cupsSetPasswordCB2)                                                                          \
    X(cupsSetServer)                                                                               \
    X(cupsUser)                                                                                    \
    X(httpAssembleURIf)                                                                            \
    X(ippAddString)                                                                                \
    X(ippDelete)                                                                                   \
    X(ippNewRequest)

class CupsLibrary {
public:
    // The library with every function found, loaded at the first call; null when it cannot
    // be loaded or lacks a function (then no CUPS request can be made at all).
    static const CupsLibrary* Get();

#define QLX_CUPS_MEMBER(name) decltype(&::name) name = nullptr;
    QLX_CUPS_FUNCTIONS(QLX_CUPS_MEMBER)
#undef QLX_CUPS_MEMBER

private:
    CupsLibrary() = default;
    bool Load();
};

} // namespace qlx::platform
