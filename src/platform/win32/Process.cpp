#include "platform/Process.h"

#include "CommandLine.h"
#include "WindowsText.h"

#include <algorithm>

namespace qlx::platform {

namespace {

// How often the wait callback runs while a tool works, as on the other systems.
constexpr DWORD kCallbackIntervalMs = 10;
// The exit code a program ended for running past its limit gets.
constexpr UINT kKilledExitCode = 137;
// Reported like the kill that ends it elsewhere.
constexpr int kKilledSignal = 9;

// A job object that kills what it holds when it is closed (null when the system refused one:
// the tool then runs without it).
class ToolJob {
public:
    ToolJob() : job_(CreateJobObjectA(nullptr, nullptr)) {
        if (job_ == nullptr)
            return;
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (!SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &limits,
                                     sizeof limits)) {
            CloseHandle(job_);
            job_ = nullptr;
        }
    }
    ToolJob(const ToolJob&) = delete;
    ToolJob& operator=(const ToolJob&) = delete;
    ~ToolJob() {
        if (job_ != nullptr)
            CloseHandle(job_);
    }
    void Adopt(HANDLE process) const {
        if (job_ != nullptr)
            AssignProcessToJobObject(job_, process);
    }

private:
    HANDLE job_;
};

} // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::function<void()>& whileWaiting,
                         std::chrono::milliseconds timeLimit) {
    ProcessResult result;
    if (argv.empty() || argv[0].empty())
        return result;
    // The program is named by path (no search, no shell); the command line carries the
    // arguments quoted so that the program's runtime splits them back into the same vector.
    std::string commandLine = win32::QuoteCommandLine(argv);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    // The tool runs in a job that ends it when the job's last handle closes: ours, also when
    // this process dies first, so a killed window leaves no tool running. It starts suspended
    // so that it is in the job before it runs.
    const ToolJob job;
    if (!CreateProcessA(argv[0].c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                        CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, nullptr, &startup, &process))
        return result;
    job.Adopt(process.hProcess);
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    result.started = true;

    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    for (;;) {
        DWORD timeout = whileWaiting ? kCallbackIntervalMs : INFINITE;
        if (timeLimit.count() > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            const DWORD leftMs = static_cast<DWORD>(std::clamp<long long>(left, 0, 1000));
            timeout = std::min(timeout, leftMs);
        }
        const DWORD waited = WaitForSingleObject(process.hProcess, timeout);
        if (waited == WAIT_OBJECT_0) {
            DWORD code = 0;
            if (GetExitCodeProcess(process.hProcess, &code))
                result.exitCode = static_cast<int>(code);
            CloseHandle(process.hProcess);
            return result;
        }
        if (waited != WAIT_TIMEOUT) {
            CloseHandle(process.hProcess);
            return result; // the wait itself failed; nothing left to wait for
        }
        if (timeLimit.count() > 0 && std::chrono::steady_clock::now() >= deadline) {
            // Ended and waited for, so no tool outlives the wait.
            TerminateProcess(process.hProcess, kKilledExitCode);
            WaitForSingleObject(process.hProcess, INFINITE);
            CloseHandle(process.hProcess);
            result.timedOut = true;
            result.signal = kKilledSignal;
            return result;
        }
        if (whileWaiting)
            whileWaiting();
    }
}

} // namespace qlx::platform
