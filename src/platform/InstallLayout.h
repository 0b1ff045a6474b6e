#pragma once

#include <string>

namespace qlx::platform {

// Where the suite's files lie, installed or in the build tree.
//
// Installed (FHS): the programs in <prefix>/bin, the helper programs (qlx5sRpc, qlx5sRcv) and
// the resource library (qlx5srct.rcc) in <prefix>/lib/qlx5srct, the driver family's libraries
// and preset data in the driver directory. In the build tree everything lies in build/bin.

// The installed helper folder relative to the program folder's parent: "lib/qlx5srct".
const char* InstalledHelperSubfolder();

// The folder that holds the helper programs and the resource library, for programs living in
// `programFolder` (no trailing '/'): <programFolder>/../lib/qlx5srct (written without the
// "bin/..") when that folder exists, else `programFolder` itself (the build tree). "" stays "".
std::string HelperFolderFor(const std::string& programFolder);

// HelperFolderFor the running program's folder; "" when the program path cannot be had.
std::string HelperFolder();

// The installed default driver directory, fixed at build time: /var/lib/qlx5srct/driver.
const char* InstalledDriverDirectory();

// The driver directory of the driver family (the driver folder is it followed by "/3"):
// $QLX_DRIVER_DIR when set and not empty (without trailing '/'), else the installed default.
// Every spooler that has no driver directory of its own answers with this one.
std::string DefaultDriverDirectory();

} // namespace qlx::platform
