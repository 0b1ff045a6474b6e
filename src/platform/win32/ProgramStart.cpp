#include "platform/ProgramStart.h"

#include "CommandLine.h"
#include "WindowsText.h"

namespace qlx::platform {

bool StartProgram(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty())
        return false;
    std::string commandLine = win32::QuoteCommandLine(argv);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // A process of its own: no console shared with the caller, nothing to wait for.
    if (!CreateProcessA(argv[0].c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        DETACHED_PROCESS | CREATE_NEW_PROCESS_GROUP, nullptr, nullptr, &startup,
                        &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

} // namespace qlx::platform
