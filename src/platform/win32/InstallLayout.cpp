#include "platform/InstallLayout.h"

#include "platform/Paths.h"

#include "WindowsText.h"

#include <cstdlib>
#include <winspool.h>

namespace qlx::platform {

namespace {

// The spooler's printer driver directory of this machine's environment ("" when it has none).
std::string SpoolerDriverDirectory() {
    char buffer[MAX_PATH + 1] = {};
    DWORD needed = 0;
    if (!GetPrinterDriverDirectoryA(nullptr, nullptr, 1, reinterpret_cast<BYTE*>(buffer),
                                    sizeof buffer - 1, &needed))
        return {};
    return buffer;
}

} // namespace

// On this system the driver family is installed into the spooler's driver directory.
const char* InstalledDriverDirectory() {
    static const std::string directory = SpoolerDriverDirectory();
    return directory.c_str();
}

std::string DefaultDriverDirectory() {
    std::string directory;
    if (const char* env = std::getenv("QLX_DRIVER_DIR"); env != nullptr && env[0] != '\0')
        directory = env;
    else
        directory = InstalledDriverDirectory();
    while (directory.size() > 1 && win32::IsSeparator(directory.back()) &&
           !(directory.size() == 3 && directory[1] == ':'))
        directory.pop_back();
    return directory;
}

} // namespace qlx::platform
