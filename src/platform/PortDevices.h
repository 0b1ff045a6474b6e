#pragma once

#include <string>

namespace qlx::platform {

// The device file behind a printer port. The printers file's optional [Ports] section maps a
// port to a device (`COM3=/dev/ttyUSB0`); without an entry `COMn` is /dev/ttyS(n-1) and
// `USBnnn` is /dev/usb/lp(nnn-1); a port whose part after COM or USB starts with '/' (a CUPS
// queue's "COM:/dev/ttyUSB0") is that path. `port` is taken as given (callers remove ':' first); ""
// when the port maps to no device. See docs/printers-file.md.
std::string PortDevicePath(const std::string& printersFile, const std::string& port);
// The same over the printers file named by $QLX_PRINTERS (none: only the defaults).
std::string PortDevicePath(const std::string& port);

} // namespace qlx::platform
