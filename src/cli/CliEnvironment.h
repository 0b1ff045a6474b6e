#pragma once

#include <string>

namespace qlx {

// Where a labelmedia command that works on a printer finds the driver family's tools, its
// temporary folder and the spooler.
struct CliEnvironment {
    std::string programFolder; // the tools qlx5sRpc and qlx5sRcv, no trailing '/'
    std::string tempFolder;    // private, ends with '/'
    std::string printersFile;  // "" for the default spooler ($QLX_PRINTERS)

    // The program's own folder, the private temporary folder and the default spooler.
    static CliEnvironment Default();
};

} // namespace qlx
