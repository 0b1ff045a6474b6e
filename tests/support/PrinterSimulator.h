#pragma once

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace qlx::testing {

// The printer simulator (QLX_BIN_DIR/printer-sim) run for one test: started on a pty link or
// a FIFO path, stopped with SIGTERM when the object ends. Its JSON lines go to a log file and
// every byte it took to a raw file, both beside `where`.
class PrinterSimulator {
public:
    // `mode` is "--serial" or "--usb"; `extra` adds options such as "--stall".
    PrinterSimulator(const std::string& mode, const std::string& where,
                     const std::vector<std::string>& extra = {})
        : where_(where), log_(where + ".log"), raw_(where + ".raw") {
        const char* bin = std::getenv("QLX_BIN_DIR");
        std::vector<std::string> args{std::string(bin != nullptr ? bin : ".") + "/printer-sim",
                                      mode,
                                      where,
                                      "--log",
                                      log_,
                                      "--raw",
                                      raw_};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            pid_ = -1;
            return;
        }
        started_ = WaitFor(
            [&] { return std::filesystem::exists(std::filesystem::symlink_status(where_)); });
    }
    ~PrinterSimulator() { Stop(); }
    PrinterSimulator(const PrinterSimulator&) = delete;
    PrinterSimulator& operator=(const PrinterSimulator&) = delete;

    bool Started() const { return started_; }

    // Ends the simulator (it writes a line for a frame that never closed, then removes its link).
    void Stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
    }

    // Makes the printer take no more bytes (the line stops; a USB device disappears) and
    // waits until it says so.
    bool StallNow() {
        if (pid_ <= 0 || ::kill(pid_, SIGUSR1) != 0) {
            return false;
        }
        return WaitFor([&] { return Log().find("\"stalled\":true") != std::string::npos; });
    }

    std::string Log() const { return Read(log_); }
    std::string Raw() const { return Read(raw_); }
    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        std::istringstream in(Log());
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    // Waits (a few seconds at most) until the simulator has taken `count` bytes.
    bool WaitForBytes(std::size_t count) const {
        return WaitFor([&] { return Raw().size() >= count; });
    }
    // Waits until the log holds `lines` lines.
    bool WaitForLines(std::size_t lines) const {
        return WaitFor([&] { return LogLines().size() >= lines; });
    }

private:
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    static bool WaitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 500; ++i) {
            if (done()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return done();
    }

    std::string where_;
    std::string log_;
    std::string raw_;
    pid_t pid_ = -1;
    bool started_ = false;
};

} // namespace qlx::testing
