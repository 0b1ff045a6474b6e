#include "platform/PortLibrary.h"

#include "PortIo.h"

namespace qlx::platform {

bool PortLibraryWrite(const std::string& portName, const void* data, int32_t length,
                      uint32_t timeoutMs) {
    // The count the library reports is not needed: its result says whether all went out.
    int32_t written = 0;
    return PortIoWrite(0, portName.c_str(), data, length, &written, timeoutMs) != 0;
}

} // namespace qlx::platform
