/*
 * Tests RunProcess, which starts a program from an argument vector and waits for it. While it
 * waits it calls an optional callback. It reports whether the program started, its exit code and
 * any signal that ended it. The table covers exits, signals and programs that cannot start. Other
 * tests check that arguments arrive byte for byte with an empty stdin, that signals ignored by the
 * caller are default again in the tool, and that the tool dies with the process that started it.
 */
#include "platform/Process.h"
#include "platform/Files.h"
#include "support/ScopedEnv.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace qlx::platform {
namespace {

using testing::ScratchFolder;
using Argv = std::vector<std::string>;

// One table row: its name, the argument vector, and the expected start flag and exit code.
struct ExitCase {
    const char* name;
    Argv argv;
    bool started;
    int exitCode;
};

class RunProcessExitTest : public ::testing::TestWithParam<ExitCase> {};

TEST_P(RunProcessExitTest, ReportsStartAndExitCode) {
    int calls = 0;
    const ProcessResult result = RunProcess(GetParam().argv, [&] { ++calls; });
    EXPECT_EQ(result.started, GetParam().started);
    EXPECT_EQ(result.exitCode, GetParam().exitCode);
    if (!GetParam().started) {
        EXPECT_EQ(calls, 0) << "a program that never started is not waited for";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, RunProcessExitTest,
    ::testing::Values(ExitCase{"True", {"/bin/true"}, true, 0},
                      ExitCase{"ExitThree", {"/bin/sh", "-c", "exit 3"}, true, 3},
                      ExitCase{"KilledBySignal", {"/bin/sh", "-c", "kill -KILL $$"}, true, -1},
                      ExitCase{"MissingProgram", {"/nonexistent/qlx5sRpc", "/S"}, false, -1},
                      ExitCase{"NotExecutable", {"/etc/passwd"}, false, -1},
                      ExitCase{"NoPathSearch", {"true"}, false, -1},
                      ExitCase{"EmptyArgv", {}, false, -1}),
    [](const auto& info) { return info.param.name; });

TEST(RunProcessTest, CallsBackWhileTheProgramRuns) {
    int calls = 0;
    // A 0.2 second run leaves room for more than one callback, so the callback repeats during the
    // wait.
    const ProcessResult result = RunProcess({"/bin/sleep", "0.2"}, [&] { ++calls; });
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_GT(calls, 1);
    EXPECT_TRUE(RunProcess({"/bin/true"}).started) << "the callback is optional";
}

TEST(RunProcessTest, ArgumentsArriveUnchangedAndStdinIsEmpty) {
    ScratchFolder dir;
    const std::string out = dir / "out file.txt";
    // Quotes, a backslash, '$' and '*' would all be changed by a shell parsing the line, so
    // arriving intact shows each argument is passed as its own entry.
    const std::string arg = "a b\"c 'd' \\e $HOME *";
    const ProcessResult result =
        RunProcess({"/bin/sh", "-c", "printf %s \"$1\" > \"$2\"; cat >> \"$2\"", "sh", arg, out});
    EXPECT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 0);
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(out, bytes));
    EXPECT_EQ(bytes, arg);
}

TEST(RunProcessTest, ToolStartsWithDefaultSignalsWhateverTheCallerIgnores) {
    // The window ignores some signals for itself; a tool must still be endable by them.
    struct sigaction ignore {};
    struct sigaction saved {};
    ignore.sa_handler = SIG_IGN;
    // SIGTERM is ignored only around this call and restored after it.
    sigaction(SIGTERM, &ignore, &saved);
    const ProcessResult result = RunProcess({"/bin/sh", "-c", "kill -TERM $$; exit 0"});
    sigaction(SIGTERM, &saved, nullptr);
    EXPECT_TRUE(result.started);
    // An ignored disposition is kept across exec, so if the tool had inherited it the shell would
    // have exited 0.
    EXPECT_EQ(result.signal, SIGTERM);
}

// True while `pid` is a live process (a zombie nobody reaps counts as ended).
bool Alive(pid_t pid) {
    // The command name in the stat line sits in parentheses and may contain spaces or ')'. The
    // state letter follows the last ')' after one space.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) {
        return false;
    }
    const std::size_t close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] != 'Z';
}

TEST(RunProcessTest, ToolEndsWhenTheProgramThatStartedItIsKilled) {
    // A window killed while its compiler hangs must not leave the compiler running.
    ScratchFolder dir;
    const std::string pidFile = dir / "tool.pid";
    // The forked child plays the window: it runs the tool and stays blocked in RunProcess.
    const pid_t window = fork();
    ASSERT_GE(window, 0);
    if (window == 0) {
        // The shell writes its pid to the file named by $0 and then execs sleep, so that pid stays
        // the sleeping tool's.
        RunProcess({"/bin/sh", "-c", "echo $$ > \"$0\"; exec sleep 60", pidFile});
        _exit(0);
    }
    pid_t tool = 0;
    // Up to 1000 tries, 10 ms apart. good() after getline means a newline followed the number, so
    // a half-written pid is never parsed.
    for (int i = 0; i < 1000 && tool == 0; ++i) {
        std::ifstream in(pidFile);
        std::string text;
        if (std::getline(in, text) && in.good()) {
            tool = static_cast<pid_t>(std::stol(text));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ASSERT_GT(tool, 0) << "the tool did not start";
    // SIGKILL runs no handler in the window, so the tool has to end with no action from it.
    kill(window, SIGKILL);
    int status = 0;
    waitpid(window, &status, 0);
    bool alive = true;
    // Waits up to 500 × 10 ms for the tool to end; per Alive, a zombie counts as ended.
    for (int i = 0; i < 500 && alive; ++i) {
        alive = Alive(tool);
        if (alive) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    // A surviving tool is killed so its 60 second sleep does not outlast the test.
    if (alive) {
        kill(tool, SIGKILL);
    }
    EXPECT_FALSE(alive) << "the tool outlived the program that started it";
}

} // namespace
} // namespace qlx::platform
