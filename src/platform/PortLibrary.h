#pragma once

#include <cstdint>
#include <string>

namespace qlx::platform {

// The driver family's port library (libportio.so beside the program, imported at link time):
// writes `length` bytes to the USB printer behind `portName` within `timeoutMs`. True when
// the library reports the bytes delivered.
bool PortLibraryWrite(const std::string& portName, const void* data, int32_t length,
                      uint32_t timeoutMs);

} // namespace qlx::platform
