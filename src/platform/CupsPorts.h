#pragma once

#include <string>
#include <vector>

namespace qlx::platform {

// How a CUPS queue's device URI becomes a port name of the programs (docs/cups.md):
//   usb://Make/Model?serial=...      "USBnnn", nnn - 1 being the number of the /dev/usb/lp
//                                    device whose IEEE 1284 id names that make and model
//                                    ("USB000" when none is plugged in)
//   serial:/dev/ttyUSB0?baud=...     "COM:/dev/ttyUSB0", a serial port on that device
//   anything else                    the URI itself, a port the transport does not support
// `usbDeviceIds` holds the IEEE 1284 ids of /dev/usb/lp0, lp1, ... in that order.
std::string PortNameForDeviceUri(const std::string& uri,
                                 const std::vector<std::string>& usbDeviceIds);

// The IEEE 1284 device ids of the USB printer devices, index N for /dev/usb/lpN ("" for a
// number without a device).
std::vector<std::string> UsbDeviceIds();

} // namespace qlx::platform
