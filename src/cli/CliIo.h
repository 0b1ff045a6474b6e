#pragma once

#include "app/Messages.h"

#include <iosfwd>
#include <string>

namespace qlx {

// What a labelmedia command talks to: its streams, the texts it reports with (the window's
// string table, or a test's), and the folder of the helper programs ("" for the installed
// or build-tree folder the running program finds beside itself).
struct CliIo {
    std::ostream& out;
    std::ostream& err;
    std::istream& in;
    const StringSource& strings;
    std::string helperFolder;
};

} // namespace qlx
