// Start-up against a bare Qt program of the same shape. Both run offscreen, as a user's
// start would: the real program with a model of 8 presets and 92 user papers, up to its main
// window shown and closed; the bare one (bench_bare_dialog, built beside this bench) with a
// dialog of 100 names and five buttons. The runs alternate, so that a machine that speeds up
// or slows down meanwhile weighs on both alike. Prints instructions (callgrind, when valgrind
// is installed), cpu time and peak memory of each, and their ratios; exit status 1 when a
// target is missed (instructions 1.15x, memory 1.2x; cpu time 1.15x without valgrind).
//
//   bench_startup [runs]   (default 15 timed runs each, 3 under callgrind)
//   bench_startup sandbox  (only prepares the sandbox and prints the command, for a profiler)

#include "BenchArguments.h"
#include "ChildRun.h"
#include "papers/MdtSource.h"
#include "platform/Paths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using qlx::bench::ChildCost;
using qlx::bench::Median;

std::vector<qlx::PaperDef> UserPapers(const std::vector<qlx::PaperDef>& presets, int count) {
    std::vector<qlx::PaperDef> papers;
    for (int i = 0; i < count; ++i) {
        qlx::PaperDef paper = presets[static_cast<size_t>(i) % presets.size()];
        paper.bPreset = 0;
        paper.nPaperSize = static_cast<int16_t>(513 + i);
        paper.wPafMediaID = std::to_string(513 + i);
        papers.push_back(paper);
    }
    return papers;
}

} // namespace

int main(int argc, char** argv) {
    const bool onlySandbox = argc > 1 && std::string(argv[1]) == "sandbox";
    const std::optional<int> runsRead =
        argc > 1 && !onlySandbox ? qlx::bench::ReadWhole(std::string_view(argv[1]), 1, 10000) : 15;
    if (argc > 2 || !runsRead) {
        std::fprintf(stderr, "usage: bench_startup [sandbox|RUNS 1..10000]\n");
        return 2;
    }
    const int runs = *runsRead;
    const fs::path bin = fs::path(qlx::platform::ExecutablePath()).parent_path();
    const char* demoEnv = std::getenv("QLX_DEMO_DIR");
    const fs::path demo =
        (demoEnv != nullptr ? fs::path(demoEnv) : bin.parent_path() / "demo") / "driver/3";

    // A sandbox as a user's machine would have it: the model's files in the driver folder,
    // the user file holding 92 papers as the program's writer writes them.
    std::string pattern = (fs::temp_directory_path() / "qlx-startup-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return 2;
    }
    const fs::path sandbox = pattern;
    fs::create_directories(sandbox / "run");
    fs::permissions(sandbox / "run", fs::perms::owner_all);
    fs::create_directories(sandbox / "drivers/3");
    for (const auto& entry : fs::directory_iterator(demo)) {
        fs::copy_file(entry.path(), sandbox / "drivers/3" / entry.path().filename());
    }
    const qlx::SourceFile presets =
        qlx::LoadSourceFile((sandbox / "drivers/3/qlx530ead.txt").string(), true);
    const qlx::SourceFile user =
        qlx::LoadSourceFile((sandbox / "drivers/3/qlx530eed.txt").string(), false);
    if (presets.papers.empty() || !user.headerOk ||
        !qlx::WriteSourceFile((sandbox / "drivers/3/qlx530eed.txt").string(), user.header,
                              UserPapers(presets.papers, 92))) {
        std::fprintf(stderr, "demo driver folder not found at %s\n", demo.c_str());
        fs::remove_all(sandbox);
        return 2;
    }
    std::ofstream(sandbox / "printers.ini")
        << "[Spooler]\r\nDriverDirectory=" << (sandbox / "drivers").string()
        << "\r\n[Printers]\r\nLabels=Quellix LT-5300E,USB001\r\n";

    const std::vector<std::string> environment = {
        "QT_QPA_PLATFORM=offscreen",
        "LC_ALL=C.UTF-8",
        "XDG_RUNTIME_DIR=" + (sandbox / "run").string(),
        "QLX_PRINTERS=" + (sandbox / "printers.ini").string(),
        "QLX_MESSAGE_LOG=" + (sandbox / "messages.log").string(),
        "QLX_AUTOCLOSE_MS=0",
    };
    const std::vector<std::string> program = {(bin / "qlx5srct").string(), "Labels"};
    const std::vector<std::string> bare = {(bin / "bench_bare_dialog").string()};
    if (onlySandbox) {
        for (const std::string& variable : environment) {
            std::printf("%s ", variable.c_str());
        }
        std::printf("%s %s\n", program[0].c_str(), program[1].c_str());
        return 0;
    }

    // One run of each first, so that both find the libraries in the page cache.
    if (!qlx::bench::RunChild(program, environment).ok ||
        !qlx::bench::RunChild(bare, environment).ok) {
        std::fprintf(stderr, "a program failed to start\n");
        fs::remove_all(sandbox);
        return 2;
    }
    std::vector<double> cpu[2];
    std::vector<double> memory[2];
    for (int i = 0; i < runs; ++i) {
        const ChildCost real = qlx::bench::RunChild(program, environment);
        const ChildCost floor = qlx::bench::RunChild(bare, environment);
        if (!real.ok || !floor.ok) {
            std::fprintf(stderr, "a run failed\n");
            return 2;
        }
        cpu[0].push_back(real.cpuMs);
        cpu[1].push_back(floor.cpuMs);
        memory[0].push_back(real.peakMemoryMb);
        memory[1].push_back(floor.peakMemoryMb);
    }
    std::vector<double> instructions[2];
    const int callgrindRuns = qlx::bench::HaveValgrind() ? 3 : 0;
    for (int i = 0; i < callgrindRuns; ++i) {
        instructions[0].push_back(
            qlx::bench::CallgrindInstructions(program, environment, sandbox.string()));
        instructions[1].push_back(
            qlx::bench::CallgrindInstructions(bare, environment, sandbox.string()));
    }
    fs::remove_all(sandbox);

    const double cpuRatio = Median(cpu[0]) / Median(cpu[1]);
    const double memoryRatio = Median(memory[0]) / Median(memory[1]);
    std::printf("start-up, main window of 100 papers shown and closed, offscreen (medians)\n");
    // What the sandbox leaves out, so that the figures are not read as a CUPS start's.
    std::printf("spooler: the printers file; a start with CUPS also loads libcups\n");
    std::printf("floor: bare Qt dialog, 100 names + 5 buttons (bench_bare_dialog)\n");
    std::printf("cpu time:     %7.1f ms against %7.1f ms   ratio %.2f\n", Median(cpu[0]),
                Median(cpu[1]), cpuRatio);
    std::printf("peak memory:  %7.1f MB against %7.1f MB   ratio %.2f (target 1.2)\n",
                Median(memory[0]), Median(memory[1]), memoryRatio);
    bool met = memoryRatio <= 1.2;
    if (callgrindRuns > 0 && Median(instructions[1]) > 0) {
        const double ratio = Median(instructions[0]) / Median(instructions[1]);
        std::printf("instructions: %7.1f M  against %7.1f M    ratio %.2f (target 1.15)\n",
                    Median(instructions[0]) / 1e6, Median(instructions[1]) / 1e6, ratio);
        met = met && ratio <= 1.15;
    } else {
        std::printf("instructions: valgrind not installed; cpu time judged (target 1.15)\n");
        met = met && cpuRatio <= 1.15;
    }
    return met ? 0 : 1;
}
