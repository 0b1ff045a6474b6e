#include "platform/Spooler.h"

#include <cstdlib>

namespace qlx::platform {

// Apart from the printers file's spooler, so that what needs only the driver directory (the
// capabilities extension, also in its 32-bit build) does not link CUPS.
std::unique_ptr<Spooler> CreateDefaultSpooler() {
    const char* path = std::getenv("QLX_PRINTERS");
    return path != nullptr ? CreateFileSpooler(path) : CreateCupsSpooler();
}

} // namespace qlx::platform
