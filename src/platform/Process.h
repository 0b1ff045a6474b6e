#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace qlx::platform {

struct ProcessResult {
    bool started = false;  // false: the program could not be started at all
    int exitCode = -1;     // meaningful only when started and it exited normally
    int signal = 0;        // the signal that ended it, 0 when it exited
    bool timedOut = false; // it ran past the time limit and was killed
};

// Starts argv[0] with the argument vector (no shell, no quoting) and waits for it. While it
// runs, `whileWaiting` is called every few milliseconds (the GUI repaints there and drops
// input). A program that cannot be started ends the wait at once. A program still running
// after `timeLimit` (when not zero) is killed (SIGKILL) and reaped: `timedOut` says so. The
// program is killed too when the caller dies first, so a killed window leaves no tool running.
ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::function<void()>& whileWaiting = {},
                         std::chrono::milliseconds timeLimit = {});

} // namespace qlx::platform
