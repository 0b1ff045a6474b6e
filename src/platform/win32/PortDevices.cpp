#include "platform/PortDevices.h"

#include <cstdlib>

namespace qlx::platform {

namespace {

// The number after "COM" when the rest of `port` is 1 to 3 digits and not 0, else 0.
int ComNumber(const std::string& port) {
    if (port.size() <= 3 || port.size() > 6 || port.compare(0, 3, "COM") != 0)
        return 0;
    int number = 0;
    for (size_t i = 3; i < port.size(); ++i) {
        if (port[i] < '0' || port[i] > '9')
            return 0;
        number = number * 10 + (port[i] - '0');
    }
    return number;
}

} // namespace

// Windows names its serial devices after the port itself ("\\.\COM3"); its USB printers are
// reached through the spooler, not a device file, so a USB port has none here. The printers
// file's [Ports] section maps ports to the devices of other systems and is not read.
std::string PortDevicePath(const std::string& /*printersFile*/, const std::string& port) {
    if (ComNumber(port) > 0)
        return "\\\\.\\" + port;
    return {};
}

std::string PortDevicePath(const std::string& port) {
    return PortDevicePath(std::string(), port);
}

} // namespace qlx::platform
