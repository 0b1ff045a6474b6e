/*
 * Picks the driver directory: QLX_DRIVER_DIR when it is set and non-empty, else the directory
 * fixed at build time, which a compiler definition may override.
 */
#include "platform/InstallLayout.h"

#include "platform/Paths.h"

#include <cstdlib>

#ifndef QLX_INSTALLED_DRIVER_DIRECTORY
#define QLX_INSTALLED_DRIVER_DIRECTORY "/var/lib/qlx5srct/driver"
#endif

namespace qlx::platform {

const char* InstalledDriverDirectory() {
    return QLX_INSTALLED_DRIVER_DIRECTORY;
}

std::string DefaultDriverDirectory() {
    std::string directory;
    if (const char* env = std::getenv("QLX_DRIVER_DIR"); env != nullptr && env[0] != '\0')
        directory = env;
    else
        directory = InstalledDriverDirectory();
    // A lone "/" is kept, and "/opt/drv//" becomes "/opt/drv".
    while (directory.size() > 1 && directory.back() == '/')
        directory.pop_back();
    return directory;
}

} // namespace qlx::platform
