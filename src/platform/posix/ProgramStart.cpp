#include "platform/ProgramStart.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qlx::platform {

bool StartProgram(const std::vector<std::string>& argv) {
    if (argv.empty() || access(argv[0].c_str(), X_OK) != 0)
        return false;
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    // A pipe closed on exec tells whether the program really started.
    int status[2];
    if (pipe2(status, O_CLOEXEC) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0) {
        close(status[0]);
        close(status[1]);
        return false;
    }
    if (child == 0) {
        // The middle process leaves at once, so the program is reparented and never left as
        // a zombie of the caller.
        setsid();
        const pid_t grandchild = fork();
        if (grandchild != 0)
            _exit(grandchild < 0 ? 127 : 0);
        execv(args[0], args.data());
        const int error = errno;
        [[maybe_unused]] const ssize_t written = write(status[1], &error, sizeof error);
        _exit(127);
    }
    close(status[1]);
    int middle = 0;
    while (waitpid(child, &middle, 0) < 0 && errno == EINTR) {
    }
    int error = 0;
    ssize_t got;
    do {
        got = read(status[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(status[0]);
    return WIFEXITED(middle) && WEXITSTATUS(middle) == 0 && got == 0;
}

} // namespace qlx::platform
