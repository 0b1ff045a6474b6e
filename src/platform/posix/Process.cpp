#include "platform/Process.h"

#include <algorithm>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qlx::platform {

namespace {

// Starts `path` with `args` in a child that shares our memory until it execs (vfork: no copy
// of the window's pages, as a spawn would do), and that the kernel kills when we die, so no
// tool outlives a killed window. Returns the child's pid, or -1 when it could not start; a
// failed exec is reported here, so a program that cannot start never leaves us waiting.
// Only async-signal-safe calls run in the child, on our own stack frame's copies.
[[gnu::noinline]] pid_t StartChild(const char* path, char* const* args) {
    // No handler of ours may run in the child while it shares our memory: every signal is
    // blocked across the vfork, and the child resets them before unblocking.
    sigset_t all;
    sigset_t saved;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &saved);
    const pid_t parent = getpid();
    volatile int execError = 0;
    const pid_t pid = vfork();
    if (pid == 0) {
        if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) {
            _exit(127); // the window died before the child could tie itself to it
        }
        struct sigaction standard {};
        standard.sa_handler = SIG_DFL;
        for (int sig = 1; sig < NSIG; ++sig) {
            sigaction(sig, &standard, nullptr); // fails harmlessly for SIGKILL, SIGSTOP
        }
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // A tool reads nothing from our terminal.
        const int empty = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (empty < 0 || dup2(empty, STDIN_FILENO) < 0) {
            execError = errno;
            _exit(127);
        }
        execve(path, args, environ);
        execError = errno;
        _exit(127);
    }
    pthread_sigmask(SIG_SETMASK, &saved, nullptr);
    if (pid > 0 && execError != 0) {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return -1;
    }
    return pid;
}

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
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    const pid_t pid = StartChild(args[0], args.data());
    if (pid < 0)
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
