// A caller of a tool for the process tests: runs the program of its remaining arguments with
// the platform's process runner and, with "--die-after MS", ends itself that long after the
// start without waiting for the tool, as a killed window would.
//
//   tool-caller [--die-after MS] <program> [arguments...]

#include "platform/Process.h"

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

int main(int argc, char** argv) {
    int first = 1;
    int dieAfterMs = -1;
    if (argc > 3 && std::strcmp(argv[1], "--die-after") == 0) {
        dieAfterMs = std::atoi(argv[2]);
        first = 3;
    }
    if (first >= argc)
        return 64;
    const std::vector<std::string> tool(argv + first, argv + argc);
    if (dieAfterMs >= 0) {
        std::thread([dieAfterMs] {
            std::this_thread::sleep_for(std::chrono::milliseconds(dieAfterMs));
            TerminateProcess(GetCurrentProcess(), 9);
        }).detach();
    }
    const qlx::platform::ProcessResult result = qlx::platform::RunProcess(tool);
    return result.started ? result.exitCode : 127;
}
