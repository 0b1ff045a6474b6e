#include "platform/PortLibrary.h"

namespace qlx::platform {

// The Windows build has no USB port library: the system's spooler owns USB printers there,
// so a direct write reports nothing delivered.
bool PortLibraryWrite(const std::string& /*portName*/, const void* /*data*/, int32_t /*length*/,
                      uint32_t /*timeoutMs*/) {
    return false;
}

} // namespace qlx::platform
