#include "platform/Process.h"

#include <algorithm>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qlx::platform {

namespace {

// The spawn attributes and file actions, destroyed on every path.
class SpawnSetup {
public:
    SpawnSetup() {
        ok_ = posix_spawnattr_init(&attr_) == 0;
        if (!ok_)
            return;
        haveAttr_ = true;
        ok_ = posix_spawn_file_actions_init(&actions_) == 0;
        if (!ok_)
            return;
        haveActions_ = true;
        // The child starts with every signal at its default and none blocked, whatever the
        // GUI did to its own, and reads nothing from our terminal.
        sigset_t all;
        sigset_t none;
        sigfillset(&all);
        sigemptyset(&none);
        ok_ =
            posix_spawnattr_setsigdefault(&attr_, &all) == 0 &&
            posix_spawnattr_setsigmask(&attr_, &none) == 0 &&
            posix_spawnattr_setflags(&attr_, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK) == 0 &&
            posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY, 0) ==
                0;
    }
    SpawnSetup(const SpawnSetup&) = delete;
    SpawnSetup& operator=(const SpawnSetup&) = delete;
    ~SpawnSetup() {
        if (haveActions_)
            posix_spawn_file_actions_destroy(&actions_);
        if (haveAttr_)
            posix_spawnattr_destroy(&attr_);
    }
    bool ok() const { return ok_; }
    const posix_spawnattr_t* attr() const { return &attr_; }
    const posix_spawn_file_actions_t* actions() const { return &actions_; }

private:
    posix_spawnattr_t attr_{};
    posix_spawn_file_actions_t actions_{};
    bool haveAttr_ = false;
    bool haveActions_ = false;
    bool ok_ = false;
};

// How often the wait callback runs while a tool works: often enough for a window to repaint
// smoothly, and the end of the tool is noticed at once in between.
constexpr int kCallbackIntervalMs = 10;

// A descriptor that becomes readable when the child ends (-1 where the kernel has none).
class ProcessDescriptor {
public:
    explicit ProcessDescriptor(pid_t pid)
        : fd_(static_cast<int>(syscall(SYS_pidfd_open, pid, 0))) {}
    ProcessDescriptor(const ProcessDescriptor&) = delete;
    ProcessDescriptor& operator=(const ProcessDescriptor&) = delete;
    ~ProcessDescriptor() {
        if (fd_ >= 0)
            close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

// Waits up to `ms` (-1: for ever) for the child to end; false when the time ran out.
bool WaitForEnd(const ProcessDescriptor& descriptor, int ms) {
    if (descriptor.get() < 0) {
        // Without a process descriptor: a short sleep between looks.
        if (ms >= 0) {
            timespec pause{0, 1000 * 1000};
            nanosleep(&pause, nullptr);
            return false;
        }
        return true; // the blocking waitpid that follows does the waiting
    }
    pollfd entry{descriptor.get(), POLLIN, 0};
    // An interrupted poll counts as "not yet": waitpid(WNOHANG) then tells.
    return poll(&entry, 1, ms) > 0;
}

// Ends a program that ran past its limit and reaps it, so no tool outlives the wait.
void KillAndReap(pid_t pid, ProcessResult& result) {
    kill(pid, SIGKILL);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.timedOut = true;
    result.signal = SIGKILL;
}

} // namespace

ProcessResult RunProcess(const std::vector<std::string>& argv,
                         const std::function<void()>& whileWaiting,
                         std::chrono::milliseconds timeLimit) {
    ProcessResult result;
    if (argv.empty() || argv[0].empty())
        return result;
    SpawnSetup setup;
    if (!setup.ok())
        return result;
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    // glibc reports a failed exec (missing program, no permission) as the spawn's own error,
    // so a program that cannot start never leaves us waiting.
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], setup.actions(), setup.attr(), args.data(), environ) != 0)
        return result;
    result.started = true;

    // The child is waited for on its process descriptor, so that its end is seen at once
    // and the wait callback still runs at a steady pace meanwhile.
    const ProcessDescriptor descriptor(pid);
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    for (;;) {
        int status = 0;
        // Wake for the callback's pace, and for the time limit when there is one.
        int timeout = whileWaiting ? kCallbackIntervalMs : -1;
        if (timeLimit.count() > 0) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                                  deadline - std::chrono::steady_clock::now())
                                  .count();
            const int leftMs = static_cast<int>(std::clamp<long long>(left, 0, 1000));
            timeout = timeout < 0 ? leftMs : std::min(timeout, leftMs);
        }
        const bool ended = WaitForEnd(descriptor, timeout);
        const pid_t done = waitpid(pid, &status, ended ? 0 : WNOHANG);
        if (done == pid) {
            if (WIFEXITED(status))
                result.exitCode = WEXITSTATUS(status);
            else if (WIFSIGNALED(status))
                result.signal = WTERMSIG(status);
            return result; // killed by a signal: started, exit code -1
        }
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return result; // the child was reaped elsewhere; nothing left to wait for
        }
        if (timeLimit.count() > 0 && std::chrono::steady_clock::now() >= deadline) {
            KillAndReap(pid, result);
            return result;
        }
        if (done == 0 && whileWaiting)
            whileWaiting();
    }
}

} // namespace qlx::platform
