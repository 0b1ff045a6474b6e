#pragma once

#include <cstdint>

// The printer driver of 32-bit Windows calls the export with the system's calling convention
// (the callee clears the stack); everywhere else there is one convention.
#if defined(_WIN32) && !defined(_WIN64)
#define QLX_DEVCAPS_CALL __stdcall
#else
#define QLX_DEVCAPS_CALL
#endif

namespace qlx::devcaps {

// The extension's one export as the printer driver calls it: printer name and port name (not
// used), the capability code (low 16 bits), the output buffer (may be null) and the caller's
// DEVMODE (may be null).
using MyDeviceCapabilitiesFunction = uint32_t(QLX_DEVCAPS_CALL*)(const char* printerName,
                                                                 const char* portName,
                                                                 uint32_t capability, void* output,
                                                                 const void* devmode);

constexpr const char* kExportName = "MyDeviceCapabilities";

} // namespace qlx::devcaps
