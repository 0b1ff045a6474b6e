#pragma once

#include <cstdint>

namespace qlx::devcaps {

// The extension's one export as the printer driver calls it: printer name and port name (not
// used), the capability code (low 16 bits), the output buffer (may be null) and the caller's
// DEVMODE (may be null).
using MyDeviceCapabilitiesFunction = uint32_t (*)(const char* printerName, const char* portName,
                                                  uint32_t capability, void* output,
                                                  const void* devmode);

constexpr const char* kExportName = "MyDeviceCapabilities";

} // namespace qlx::devcaps
