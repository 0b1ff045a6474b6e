// Serial throughput over the simulated line: sends a block to the printer simulator on a
// pseudo-terminal through PortChannel (4 KiB writes, each with the 1000 ms budget) and
// measures the bytes per second that reach the printer, against the rate the line is set to
// take. Floor: every throttled line is kept at least 90% busy (a write loop that waited too
// long between tries, or spun, shows up here); the unthrottled line must move at least ten
// times a real line's 11520 bytes per second (115200 bits per second, 8N1). Exits 1 below a
// floor.
//
//   transport_serial_bench [seconds per line]   (default 3; needs printer-sim beside itself)

#include "BenchArguments.h"
#include "platform/Paths.h"
#include "platform/Spooler.h"
#include "support/PrinterSimulator.h"
#include "support/ScratchFolder.h"
#include "transport/PortChannel.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using qlx::testing::ScratchFolder;
using qlx::testing::WriteText;

// Bytes per second that reached the printer, or a negative value when the send failed.
double Measure(const ScratchFolder& folder, long lineRate, std::size_t total) {
    qlx::testing::PrinterSimulator printer(
        "--serial", folder / "com3",
        lineRate > 0 ? std::vector<std::string>{"--bytes-per-second", std::to_string(lineRate)}
                     : std::vector<std::string>{});
    if (!printer.Started()) {
        return -1;
    }
    auto spooler = qlx::platform::CreateFileSpooler(folder / "printers.ini");
    qlx::PortChannel channel(*spooler);
    channel.Detect("Bench");
    if (!channel.OpenSerial()) {
        return -1;
    }
    const std::string block(4096, 'x');
    const auto start = Clock::now();
    for (std::size_t sent = 0; sent < total; sent += block.size()) {
        if (!channel.Write(block.data(), static_cast<int32_t>(block.size()))) {
            return -1;
        }
    }
    // Until the printer has taken everything: the line, not the buffers, sets the pace.
    while (std::filesystem::file_size(folder / "com3.raw") < total) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    channel.CloseSerial();
    return static_cast<double>(total) / seconds;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<double> secondsRead =
        argc > 1 ? qlx::bench::ReadWhole(std::string_view(argv[1]), 0.1, 3600.0) : 3.0;
    if (argc > 2 || !secondsRead) {
        std::fprintf(stderr, "usage: transport_serial_bench [SECONDS 0.1..3600]\n");
        return 2;
    }
    const double seconds = *secondsRead;
    std::string bin;
    if (std::getenv("QLX_BIN_DIR") == nullptr && qlx::platform::GetModuleDirectory(bin)) {
        setenv("QLX_BIN_DIR", bin.c_str(), 1);
    }
    ScratchFolder folder;
    WriteText(folder / "printers.ini", "[Printers]\nBench=Quellix LT-5200EW,COM3\n[Ports]\nCOM3=" +
                                           (folder / "com3") + "\n");
    setenv("QLX_PRINTERS", (folder / "printers.ini").c_str(), 1);

    int status = 0;
    std::printf("%-12s %14s %14s %8s %8s\n", "line", "line B/s", "achieved B/s", "busy", "floor");
    for (const long rate : {11520L, 57600L, 0L}) {
        const double lineRate = rate > 0 ? static_cast<double>(rate) : 0.0;
        const auto total = static_cast<std::size_t>(rate > 0 ? lineRate * seconds : 64e6);
        const double achieved = Measure(folder, rate, total / 4096 * 4096);
        const double floor = rate > 0 ? 0.9 * lineRate : 10 * 11520.0;
        const bool ok = achieved >= floor;
        status |= ok ? 0 : 1;
        std::printf("%-12s %14.0f %14.0f %7.1f%% %8s\n", rate > 0 ? "throttled" : "unthrottled",
                    lineRate, achieved, rate > 0 ? 100.0 * achieved / lineRate : 100.0,
                    ok ? "ok" : "BELOW");
    }
    return status;
}
