/*
 * Runs one program as a child and measures what it cost. RunChild lays the given variables over
 * this process's environment, spawns the program with stdin from /dev/null and both stdout and
 * stderr sent to one file, waits for it, and turns the kernel's rusage for that child into a
 * ChildCost. CallgrindInstructions runs the same command under valgrind's callgrind tool, logs to
 * the scratch folder and reads the instruction total from the log.
 */
#include "ChildRun.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qlx::bench {

namespace {

// Keyed by the text before the first '=', so an extra entry replaces an inherited one of the same
// name: an inherited LC_ALL is dropped for the given LC_ALL=C.UTF-8. The map also sorts the result
// by name.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
    std::map<std::string, std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        merged[text.substr(0, text.find('='))] = text;
    }
    for (const std::string& text : extra) {
        merged[text.substr(0, text.find('='))] = text;
    }
    std::vector<std::string> result;
    for (const auto& [name, text] : merged) {
        result.push_back(text);
    }
    return result;
}

// The pointers point into the strings' own buffers, so the strings must stay alive and unchanged
// while the pointers are used; the null at the end is what posix_spawn expects.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& text : texts) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

} // namespace

ChildCost RunChild(const std::vector<std::string>& argv,
                   const std::vector<std::string>& environment, const std::string& outputPath) {
    ChildCost cost;
    std::vector<std::string> args = argv;
    std::vector<std::string> env = MergedEnvironment(environment);
    std::vector<char*> argp = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string output = outputPath.empty() ? "/dev/null" : outputPath;
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // This step follows the open, so stderr ends up in the same file as stdout.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // When the spawn fails, ok stays false and every figure stays 0.
    if (spawned != 0) {
        return cost;
    }
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0) {
    }
    cost.wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    cost.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Seconds and microseconds are summed apart: 1 s + 0 s and 300000 + 800000 us give 1000 + 1100
    // = 2100 ms.
    cost.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                 (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    // ru_maxrss is in kilobytes on Linux, so dividing by 1024 gives megabytes.
    cost.peakMemoryMb = usage.ru_maxrss / 1024.0;
    return cost;
}

bool HaveValgrind() {
    return access("/usr/bin/valgrind", X_OK) == 0;
}

double CallgrindInstructions(const std::vector<std::string>& argv,
                             const std::vector<std::string>& environment,
                             const std::string& scratchFolder) {
    if (!HaveValgrind()) {
        return 0;
    }
    // The profile itself is thrown away; only the summary that valgrind writes to the log is read.
    std::vector<std::string> wrapped = {"/usr/bin/valgrind", "--tool=callgrind",
                                        "--callgrind-out-file=/dev/null"};
    wrapped.insert(wrapped.end(), argv.begin(), argv.end());
    const std::string log = scratchFolder + "/callgrind.log";
    if (!RunChild(wrapped, environment, log).ok) {
        return 0;
    }
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find("Collected : ");
        if (at != std::string::npos) {
            // 12 is the length of "Collected : ", so strtod starts right at the number.
            return std::strtod(line.c_str() + at + 12, nullptr);
        }
    }
    return 0;
}

double Median(std::vector<double> values) {
    // An empty list gives 0, which callers can test before dividing by a median.
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    // For an even count this takes the upper of the two middle values: for 4 values it takes index
    // 2.
    return values[values.size() / 2];
}

} // namespace qlx::bench
