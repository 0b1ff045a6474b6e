// crash_harness <bin folder> <demo driver folder> <work folder> [runs] [--syscalls]
//
// Kills publications and then looks at the driver folder as the next start would. A child
// publishes (Add) different paper lists in a loop with the real tools; the harness SIGKILLs
// it at a random moment (random mode), or, in the syscall mode, traces one publication and
// kills it just before its 1st, 2nd, ... file-system call until one runs to its end. After
// each kill the driver folder must hold one consistent triple: the user source parses, the
// user table is exactly what the compiler makes of that source, and the printer file exactly
// what the converter makes of that table (so their papers are the same papers); no file may
// be torn; and after the next start of the window no temporary of ours may remain.
// Prints the counts; exit status 1 when any run found a torn file, or a mixed triple or a stray
// after the next start (which finishes an install a kill interrupted).
// GCC 12 at -O3 warns wrongly (-Wrestrict) on "text" + std::string in this file.
#pragma GCC diagnostic ignored "-Wrestrict"

#include "CompiledTable.h"
#include "PrinterDefinition.h"
#include "TableCompiler.h"
#include "mainwin/MediamgrModel.h"
#include "papers/MdtSource.h"
#include "papers/TextCodec.h"
#include "update/CodeByte.h"
#include "update/DriverFolderGuard.h"
#include "update/PublishDefinitions.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace qlx;

namespace {

const std::string kModel = "qlx530e";

struct Setup {
    std::string bin;
    std::string driver;
    std::string temp;
    MdtHeader header;
};

std::string ReadAll(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

PaperDef Paper(const std::string& name, int size) {
    PaperDef paper;
    TextCodec::Store(*TextCodec::Utf8ToUtf16(name), paper.szPaperName_mm);
    paper.szPaperName_inch = paper.szPaperName_mm;
    TextCodec::Store(u"1.00\"", paper.szPaperWidthString_inch);
    TextCodec::Store(u"2.00\"", paper.szPaperLengthString_inch);
    paper.nType = kTypeDieCut;
    paper.nPaperSize = static_cast<int16_t>(size);
    paper.nPaperWidth = 254;
    paper.nPaperLength = static_cast<int16_t>(300 + size);
    paper.byEnergyRank = 3;
    paper.byReserved001 = paper.nSensorID = paper.byRollWidMm = paper.byHeadDivide = "0";
    paper.nDieStartPlus = paper.nDieStartRevPlus = paper.wDieStartFwdPlus = "0";
    paper.nAfterFeedPlus = "0";
    paper.wPafMediaID = std::to_string(size);
    paper.PresetBlkPos1_1 = paper.PresetBlkPos2_1 = paper.PresetBlkPos2_2 = "0";
    paper.PresetBlkPos3_1 = paper.PresetBlkPos3_2 = paper.PresetBlkPos3_3 = "0";
    paper.szSizeMM = "25x50";
    paper.MediaAtrInfo = "0";
    paper.reserved_12_ = "0,0,0,0,0,0,1,0,0,0,0,0";
    return paper;
}

// Publication number `round`: 1 to 6 papers whose names carry the round.
PublishOutcome PublishRound(const Setup& setup, unsigned round) {
    std::vector<PaperDef> papers;
    for (unsigned i = 0; i <= round % 6; ++i) {
        papers.push_back(Paper("Round " + std::to_string(round) + " #" + std::to_string(i),
                               513 + static_cast<int>(i)));
    }
    PublishEnvironment environment;
    environment.programFolder = setup.bin;
    environment.tempFolder = setup.temp;
    environment.modelCode = kModel;
    environment.header = setup.header;
    return PublishDefinitions(
        environment, PublishVariant::Add,
        [&](const std::string& path) { return WriteSourceFile(path, setup.header, papers); },
        setup.driver);
}

enum class Verdict { Consistent, Torn, Mixed };

// The triple in the driver folder, checked with the readers and the compiler's own rules.
Verdict CheckTriple(const Setup& setup, std::string& detail) {
    const std::string source = setup.driver + "/" + kModel + "ed.txt";
    const SourceFile file = LoadSourceFile(source, false);
    bool ok = false;
    const std::string tableBytes = ReadAll(setup.driver + "/" + kModel + "ed.mdt", ok);
    const auto table = ok ? CompiledTable::Parse(tableBytes) : std::nullopt;
    const std::string printerName = PrinterFileName(setup.header);
    const std::string printerBytes = ReadAll(setup.driver + "/" + printerName, ok);
    const auto printer = ok ? PrinterDefinition::Parse(printerBytes) : std::nullopt;
    if (!file.readable || !file.headerOk || !table || !printer) {
        detail = !file.readable || !file.headerOk ? "source" : !table ? "table" : "printer file";
        return Verdict::Torn;
    }
    for (const auto& section : file.sections) {
        if (!section.loaded) {
            detail = "source section " + section.section;
            return Verdict::Torn;
        }
    }
    CompiledTable expected;
    std::string error;
    if (!TableCompiler::Compile(file.header, file.papers, expected, error) || expected != *table) {
        detail = "the table holds " + std::to_string(table->papers.size()) +
                 " papers, the source " + std::to_string(file.papers.size());
        return Verdict::Mixed;
    }
    const PrinterDefinition fromTable = PrinterDefinition::FromTable(
        *table, ParseCodeByte(setup.header.bySeriesCode), ParseCodeByte(setup.header.byModelCode));
    if (!(fromTable == *printer)) {
        detail = "the printer file holds " + std::to_string(printer->papers.size()) +
                 " papers, the table " + std::to_string(table->papers.size());
        return Verdict::Mixed;
    }
    return Verdict::Consistent;
}

int CountStrays(const Setup& setup) {
    int strays = 0;
    for (const auto& entry : fs::directory_iterator(setup.driver)) {
        const std::string name = entry.path().filename().string();
        strays +=
            name.size() > 11 && name[0] == '.' && name.find(".tmp") != std::string::npos ? 1 : 0;
    }
    return strays;
}

struct Tally {
    int runs = 0;
    int mixedAfterKill = 0;  // right after the kill
    int mixedAfterStart = 0; // after the next start of the window
    int torn = 0;
    int straysLeft = 0;
    int straysSwept = 0;
};

class NoStrings : public StringSource {
public:
    std::string String(int) const override { return {}; }
};
class NoMessages : public MessageSink {
public:
    bool Show(MessageIcon, const std::string&) override { return false; }
};

// The next start of the main window on this folder, with whatever it mends or sweeps.
void StartWindow(const Setup& setup) {
    NoStrings strings;
    NoMessages messages;
    MediamgrModel model(strings, messages);
    MainWindowSetup window;
    window.modelCode = kModel;
    window.programFolder = setup.bin;
    window.driverFolder = setup.driver;
    window.tempFolder = setup.temp;
    model.Initialise(window);
}

// After a kill: the triple must be consistent, right away and after the next start, which
// must also leave no temporary of ours.
void Inspect(const Setup& setup, Tally& tally, const std::string& what) {
    ++tally.runs;
    std::string detail;
    const Verdict afterKill = CheckTriple(setup, detail);
    if (afterKill == Verdict::Mixed) {
        ++tally.mixedAfterKill;
        std::printf("%s: mixed triple after the kill: %s\n", what.c_str(), detail.c_str());
    }
    const int before = CountStrays(setup);
    StartWindow(setup);
    const int after = CountStrays(setup);
    tally.straysSwept += before - after;
    if (after != 0) {
        ++tally.straysLeft;
        std::printf("%s: %d stray temporaries stay after the next start\n", what.c_str(), after);
    }
    std::string detailAfterStart;
    switch (CheckTriple(setup, detailAfterStart)) {
    case Verdict::Torn:
        ++tally.torn;
        std::printf("%s: torn file: %s\n", what.c_str(), detailAfterStart.c_str());
        break;
    case Verdict::Mixed:
        ++tally.mixedAfterStart;
        std::printf("%s: mixed triple after the next start: %s\n", what.c_str(),
                    detailAfterStart.c_str());
        break;
    case Verdict::Consistent:
        break;
    }
    if (afterKill == Verdict::Torn) {
        ++tally.torn;
        std::printf("%s: torn file after the kill: %s\n", what.c_str(), detail.c_str());
    }
    // Each run starts from a consistent folder, so that its finding is its own.
    if (!detail.empty() || !detailAfterStart.empty()) {
        PublishRound(setup, 0);
    }
}

[[noreturn]] void PublishForever(const Setup& setup, unsigned seed) {
    for (unsigned round = seed;; ++round) {
        PublishRound(setup, round);
    }
}

// Syscalls that touch files: the kill points of the syscall mode.
bool IsFileSystemCall(long number) {
    switch (number) {
    case SYS_open:
    case SYS_openat:
    case SYS_creat:
    case SYS_write:
    case SYS_pwrite64:
    case SYS_writev:
    case SYS_close:
    case SYS_rename:
    case SYS_renameat:
    case SYS_renameat2:
    case SYS_link:
    case SYS_linkat:
    case SYS_unlink:
    case SYS_unlinkat:
    case SYS_fsync:
    case SYS_fdatasync:
    case SYS_chmod:
    case SYS_fchmod:
    case SYS_fchmodat:
    case SYS_ftruncate:
    case SYS_mkdir:
    case SYS_mkdirat:
    case SYS_flock:
        return true;
    default:
        return false;
    }
}

// Traces one publication and kills it before its `point`-th file-system call. False when the
// publication ended before reaching it.
bool KillBeforeCall(const Setup& setup, unsigned round, int point) {
    const pid_t child = fork();
    if (child == 0) {
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        raise(SIGSTOP);
        PublishRound(setup, round);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0); // the SIGSTOP
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int seen = 0;
    bool entering = true;
    for (;;) {
        ptrace(PTRACE_SYSCALL, child, nullptr, nullptr);
        if (waitpid(child, &status, 0) < 0 || WIFEXITED(status) || WIFSIGNALED(status)) {
            return false;
        }
        if (!WIFSTOPPED(status) || WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            continue; // a signal for the child (SIGCHLD of a tool): passed over
        }
        if (entering) {
            user_regs_struct regs{};
            ptrace(PTRACE_GETREGS, child, nullptr, &regs);
            if (IsFileSystemCall(static_cast<long>(regs.orig_rax)) && ++seen == point) {
                kill(child, SIGKILL);
                waitpid(child, &status, 0);
                return true;
            }
        }
        entering = !entering;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: crash_harness BIN DEMO_DRIVER WORK [runs] [--syscalls]\n");
        return 2;
    }
    Setup setup;
    setup.bin = argv[1];
    const std::string demo = argv[2];
    const std::string work = argv[3];
    const int runs = argc > 4 ? std::atoi(argv[4]) : 50;
    const bool syscalls = argc > 5 && std::string(argv[5]) == "--syscalls";

    fs::remove_all(work);
    setup.driver = work + "/driver/3";
    setup.temp = work + "/tmp/";
    fs::create_directories(setup.driver);
    fs::create_directories(setup.temp);
    fs::permissions(setup.temp, fs::perms::owner_all);
    for (const char* name : {"qlx530ead.txt", "QLX530Ead.mdt", "qlx530eed.txt"}) {
        fs::copy_file(demo + "/" + name, setup.driver + "/" + name);
    }
    setup.header = LoadSourceFile(setup.driver + "/qlx530eed.txt", false).header;
    if (!PublishRound(setup, 0).ok) {
        std::fprintf(stderr, "crash_harness: a publication fails without any kill\n");
        return 2;
    }

    Tally tally;
    std::mt19937 random(12345);
    if (syscalls) {
        // Kill before each file-system call of one publication in turn.
        int point = 1;
        for (; point < 10000; ++point) {
            if (!KillBeforeCall(setup, static_cast<unsigned>(point), point)) {
                break;
            }
            Inspect(setup, tally, "kill point " + std::to_string(point));
        }
        std::printf("kill points: %d\n", point - 1);
    } else {
        // A publication takes some tens of milliseconds; kill anywhere within a few of them.
        std::uniform_int_distribution<int> delay(0, 400);
        for (int run = 0; run < runs; ++run) {
            const pid_t child = fork();
            if (child == 0) {
                PublishForever(setup, static_cast<unsigned>(run * 7 + 1));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(delay(random)));
            kill(child, SIGKILL);
            int status = 0;
            waitpid(child, &status, 0);
            Inspect(setup, tally, "run " + std::to_string(run));
        }
    }
    std::printf("runs: %d, mixed triples: %d after the kill, %d after the next start; torn "
                "files: %d; strays left after the next start: %d (swept: %d)\n",
                tally.runs, tally.mixedAfterKill, tally.mixedAfterStart, tally.torn,
                tally.straysLeft, tally.straysSwept);
    // Three files cannot be renamed at once: a kill between two renames leaves a mixed triple
    // until the next start or publication finishes the install from its journal. That is
    // counted and printed, but only what remains after the next start fails the run.
    return tally.mixedAfterStart + tally.torn + tally.straysLeft == 0 ? 0 : 1;
}
