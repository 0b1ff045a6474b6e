// Times the Add variant of the driver update end to end with 100 user papers (source
// written as the editor writes it, compiler and converter run, the installed source checked
// against the fingerprint the window took and backed up, three files installed)
// against two floors measured with plain system calls, not with the code under test:
//   honest floor:     2 x (spawn /bin/true + a blocking wait) + 3 plain copies of the files;
//   durability floor: the same, each copy flushed, plus one flush of the folder.
// The three take turns run by run. Prints the medians, the ratios and the floors, and what
// one flush costs (the floors' difference over four), which bounds the ratio to the honest
// floor from below; exit status 1 when a ratio misses its target (2x the honest floor, 1.3x
// the durability floor).
//
//   update_publish_bench [iterations]   (default 100; finds the tools beside itself and the
//                                         demo tree in QLX_DEMO_DIR or ../demo)

#include "BenchArguments.h"
#include "papers/MdtSource.h"
#include "platform/Paths.h"
#include "update/PublishDefinitions.h"
#include "update/SourceFingerprint.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::vector<qlx::PaperDef> HundredPapers(const std::vector<qlx::PaperDef>& presets) {
    std::vector<qlx::PaperDef> papers;
    for (int i = 0; i < 100; ++i) {
        qlx::PaperDef paper = presets[static_cast<size_t>(i) % presets.size()];
        paper.bPreset = 0;
        paper.nPaperSize = static_cast<int16_t>(513 + i);
        paper.wPafMediaID = std::to_string(513 + i);
        papers.push_back(paper);
    }
    return papers;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void SpawnTrueAndWait() {
    char* args[] = {const_cast<char*>("/bin/true"), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, args[0], nullptr, nullptr, args, environ) != 0) {
        std::abort();
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
}

void PlainCopy(const std::string& from, const std::string& to, bool flush) {
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (in < 0 || out < 0) {
        std::abort();
    }
    char buffer[65536];
    for (ssize_t n; (n = read(in, buffer, sizeof buffer)) > 0;) {
        if (write(out, buffer, static_cast<size_t>(n)) != n) {
            std::abort();
        }
    }
    if (flush) {
        fsync(out);
    }
    close(in);
    close(out);
}

void FlushFolder(const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fsync(fd);
    close(fd);
}

} // namespace

int main(int argc, char** argv) {
    // The count must be read whole: "2O" or "-5" would silently measure something else.
    const std::optional<int> read =
        argc > 1 ? qlx::bench::ReadWhole(std::string_view(argv[1]), 1, 100000) : 100;
    if (argc > 2 || !read) {
        std::fprintf(stderr, "usage: update_publish_bench [iterations 1..100000]\n");
        return 2;
    }
    const int iterations = *read;
    const fs::path binFolder = fs::path(qlx::platform::ExecutablePath()).parent_path();
    const char* demoEnv = std::getenv("QLX_DEMO_DIR");
    const fs::path driver =
        (demoEnv != nullptr ? fs::path(demoEnv) : binFolder.parent_path() / "demo") / "driver/3";
    const qlx::SourceFile presets = qlx::LoadSourceFile((driver / "qlx530ead.txt").string(), true);
    const qlx::SourceFile user = qlx::LoadSourceFile((driver / "qlx530eed.txt").string(), false);
    if (presets.papers.empty() || !user.headerOk) {
        std::fprintf(stderr, "demo driver folder not found at %s\n", driver.c_str());
        return 2;
    }
    const std::vector<qlx::PaperDef> papers = HundredPapers(presets.papers);

    std::string pattern = (fs::temp_directory_path() / "qlx-publish-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return 2;
    }
    const fs::path work = pattern;
    const fs::path temp = work / "tmp";
    const fs::path destination = work / "driver";
    const fs::path honestDestination = work / "honest";
    const fs::path durableDestination = work / "durable";
    for (const fs::path& folder : {temp, destination, honestDestination, durableDestination}) {
        fs::create_directories(folder);
    }
    // The tools' temporary folder is private, as the program's own is: publishing refuses any
    // other.
    fs::permissions(temp, fs::perms::owner_all, fs::perm_options::replace);

    qlx::PublishEnvironment environment;
    environment.programFolder = binFolder.string();
    environment.tempFolder = temp.string() + "/";
    environment.modelCode = "qlx530e";
    environment.header = user.header;
    // The GUI's guard pumps events there; an empty callback keeps the timed path the same.
    environment.whileWaiting = [] {};
    const qlx::SourceWriter writer = [&](const std::string& path) {
        return qlx::WriteSourceFile(path, user.header, papers);
    };

    const std::string names[3] = {"qlx530eed.txt", "qlx530eed.mdt",
                                  qlx::PrinterFileName(user.header)};
    const auto floor = [&](const fs::path& to, bool flush) {
        SpawnTrueAndWait();
        SpawnTrueAndWait();
        for (const std::string& name : names) {
            PlainCopy((destination / name).string(), (to / name).string(), flush);
        }
        if (flush) {
            FlushFolder(to.string());
        }
    };
    std::vector<double> publish;
    std::vector<double> honest;
    std::vector<double> durable;
    const std::string installedSource = (destination / names[0]).string();
    for (int i = 0; i < iterations; ++i) {
        // As the window does: it publishes over the source it read, whose fingerprint it took
        // when it read it, and the update first checks that nobody changed the file since.
        environment.loadedUserSource = qlx::FingerprintOfFile(installedSource);
        auto start = Clock::now();
        const qlx::PublishOutcome outcome = qlx::PublishDefinitions(
            environment, qlx::PublishVariant::Add, writer, destination.string());
        publish.push_back(MillisecondsSince(start));
        if (!outcome.ok) {
            std::fprintf(stderr, "publishing failed: %s\n", outcome.problem.c_str());
            fs::remove_all(work);
            return 2;
        }
        start = Clock::now();
        floor(honestDestination, false);
        honest.push_back(MillisecondsSince(start));
        start = Clock::now();
        floor(durableDestination, true);
        durable.push_back(MillisecondsSince(start));
    }

    const double publishMs = Median(publish);
    const double honestMs = Median(honest);
    const double durableMs = Median(durable);
    std::printf("files: source %ju bytes, table %ju bytes, printer file %ju bytes\n",
                static_cast<uintmax_t>(fs::file_size(destination / names[0])),
                static_cast<uintmax_t>(fs::file_size(destination / names[1])),
                static_cast<uintmax_t>(fs::file_size(destination / names[2])));
    std::printf("Add, 100 papers, end to end:             %7.2f ms (median of %d)\n", publishMs,
                iterations);
    std::printf("honest floor (2 x spawn+wait, 3 copies): %7.2f ms   ratio %.2f (target 2)\n",
                honestMs, publishMs / honestMs);
    std::printf("durability floor (+ 3 + 1 flushes):      %7.2f ms   ratio %.2f (target 1.3)\n",
                durableMs, publishMs / durableMs);
    // What the four flushes alone cost: any publication that keeps the installs durable
    // takes at least the durability floor, so its ratio to the honest floor cannot drop below
    // the floors' own ratio.
    std::printf("one flush here: %.2f ms; least ratio to the honest floor with 4 flushes: %.2f\n",
                (durableMs - honestMs) / 4, durableMs / honestMs);
    fs::remove_all(work);
    return publishMs / honestMs <= 2.0 && publishMs / durableMs <= 1.3 ? 0 : 1;
}
