// The path rules built on each system's own calls (ExecutablePath, the private folder).
#include "platform/Paths.h"

namespace qlx::platform {

bool GetModuleDirectory(std::string& path) {
    const std::string program = ExecutablePath();
    if (program.empty())
        return false;
    path = CutAtLastSeparator(program);
    return true;
}

std::string PrivateTempFolder() {
    std::string ignored;
    return PrivateTempFolder(ignored);
}

} // namespace qlx::platform
