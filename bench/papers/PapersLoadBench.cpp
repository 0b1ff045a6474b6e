// Loading a realistic full list: the model's 8 presets and a user file of 92 papers as the
// program's writer writes it (about 100 KB), into a fresh paper list each time, as a user's
// start does. The floor is one fstat and one read of the same bytes into a buffer of that
// size, not cleared first. A second round loads the same papers with every key in lower case
// and the keys of each section shuffled, which the reader also accepts. The runs alternate
// with the floor's. Prints the medians, the ratios and the floor; exit status 1 when a ratio
// misses its target (3x as written, 5x in lower case and shuffled). For context only, it also
// times a plain C-library scan for the line ends and each line's '=' of the bytes in memory,
// and a fresh list built and freed without a load: with the read, what every load costs
// before its first line, and so what the targets leave for each line.
//
//   bench_papers_load [runs]    (default 301)
//   bench_papers_load profile            (only loads as written, many times, for a profiler)
//   bench_papers_load profile-shuffled   (the same with the lower-case shuffled keys)

#include "BenchArguments.h"
#include "app/Messages.h"
#include "papers/MdtSource.h"
#include "papers/PaperList.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

class NoStrings : public qlx::StringSource {
public:
    std::string String(int) const override { return {}; }
};

class NoMessages : public qlx::MessageSink {
public:
    bool Show(qlx::MessageIcon, const std::string&) override { return false; }
};

// The floor: what reading the bytes costs at the least, one fstat and one read per file into
// a buffer of that size, which is not cleared first.
size_t ReadPlainly(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat st {};
    if (fd < 0 || fstat(fd, &st) != 0) {
        std::abort();
    }
    const auto size = static_cast<size_t>(st.st_size);
    const std::unique_ptr<char[]> buffer(new char[size]);
    const ssize_t n = read(fd, buffer.get(), size);
    close(fd);
    return n < 0 ? 0 : static_cast<size_t>(n);
}

// Context, not a floor: the C library finding every line end of bytes already in memory and
// looking for '=' on each line, the least any line-by-line reading does. Returns the lines
// with a '='.
size_t ScanPlainly(const std::string& text) {
    size_t withEquals = 0;
    const char* at = text.data();
    const char* const end = at + text.size();
    while (at < end) {
        const auto* newline = static_cast<const char*>(std::memchr(at, '\n', end - at));
        const char* const lineEnd = newline != nullptr ? newline : end;
        withEquals += std::memchr(at, '=', lineEnd - at) != nullptr ? 1 : 0;
        at = lineEnd + 1;
    }
    return withEquals;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The same file with every key in lower case and each section's keys in a shuffled order.
std::string LowerCaseShuffled(const std::string& text) {
    std::istringstream in(text);
    std::string out;
    std::vector<std::string> keys;
    std::mt19937 random(5300);
    const auto flush = [&] {
        std::shuffle(keys.begin(), keys.end(), random);
        for (const std::string& line : keys) {
            out += line + "\n";
        }
        keys.clear();
    };
    for (std::string line; std::getline(in, line);) {
        const size_t equals = line.find('=');
        if (!line.empty() && line[0] != ';' && line[0] != '[' && equals != std::string::npos) {
            std::transform(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(equals),
                           line.begin(), [](unsigned char c) { return std::tolower(c); });
            keys.push_back(line);
            continue;
        }
        flush();
        out += line + "\n";
    }
    flush();
    return out;
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

struct Timing {
    double median = 0;       // microseconds
    double faultsPerRun = 0; // pages the system had to map in, on average
};

// The median time of each piece of work, the pieces taking turns run by run, and the page
// faults each run took (counted outside the timed part). Whether the C library gives a
// load's memory back to the system after it, so that the next load faults it in again,
// depends on where the heap's top lies: the faults tell which way a run went.
std::vector<Timing> Measure(int runs, const std::vector<std::function<void()>>& works) {
    std::vector<std::vector<double>> times(works.size());
    std::vector<long> faults(works.size(), 0);
    // Room for every time first, so that no list grows and moves the heap's top meanwhile.
    for (std::vector<double>& each : times) {
        each.reserve(static_cast<std::size_t>(runs));
    }
    for (int i = 0; i < runs; ++i) {
        for (std::size_t w = 0; w < works.size(); ++w) {
            const long faultsBefore = MinorFaults();
            const auto start = std::chrono::steady_clock::now();
            works[w]();
            const auto end = std::chrono::steady_clock::now();
            faults[w] += MinorFaults() - faultsBefore;
            times[w].push_back(std::chrono::duration<double, std::micro>(end - start).count());
        }
    }
    std::vector<Timing> timings;
    for (std::size_t w = 0; w < works.size(); ++w) {
        timings.push_back({Median(std::move(times[w])), static_cast<double>(faults[w]) / runs});
    }
    return timings;
}

} // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const bool profile = mode == "profile" || mode == "profile-shuffled";
    // "profile", "profile-shuffled" or a number of runs (1 to 100000); anything else is
    // refused, so that a mistyped argument does not measure the wrong thing.
    const std::optional<int> read =
        argc == 2 && !profile ? qlx::bench::ReadWhole(std::string_view(argv[1]), 1, 100000)
                              : std::optional<int>(profile ? 1001 : 301);
    if (argc > 2 || !read) {
        std::fprintf(stderr, "usage: bench_papers_load [profile|profile-shuffled|RUNS]\n");
        return 2;
    }
    const int runs = *read;
    const fs::path bin = fs::path(qlx::platform::ExecutablePath()).parent_path();
    const char* demoEnv = std::getenv("QLX_DEMO_DIR");
    const fs::path demo =
        (demoEnv != nullptr ? fs::path(demoEnv) : bin.parent_path() / "demo") / "driver/3";

    std::string pattern = (fs::temp_directory_path() / "qlx-papers-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return 2;
    }
    const fs::path folder = pattern;
    const std::string presetPath = (folder / "qlx530ead.txt").string();
    const std::string userPath = (folder / "qlx530eed.txt").string();
    const std::string presetShuffled = (folder / "shuffled-ad.txt").string();
    const std::string userShuffled = (folder / "shuffled-ed.txt").string();
    const std::string outPath = (folder / "out.txt").string();

    const qlx::SourceFile presets = qlx::LoadSourceFile((demo / "qlx530ead.txt").string(), true);
    const qlx::SourceFile user = qlx::LoadSourceFile((demo / "qlx530eed.txt").string(), false);
    std::vector<qlx::PaperDef> papers;
    for (int i = 0; i < 92 && !presets.papers.empty(); ++i) {
        qlx::PaperDef paper = presets.papers[static_cast<size_t>(i) % presets.papers.size()];
        paper.bPreset = 0;
        paper.nPaperSize = static_cast<int16_t>(513 + i);
        paper.wPafMediaID = std::to_string(513 + i);
        papers.push_back(paper);
    }
    if (presets.papers.size() != 8 || !user.headerOk) {
        std::fprintf(stderr, "demo driver folder not found at %s\n", demo.c_str());
        fs::remove_all(folder);
        return 2;
    }
    fs::copy_file(demo / "qlx530ead.txt", presetPath);
    if (!qlx::WriteSourceFile(userPath, user.header, papers)) {
        std::fprintf(stderr, "cannot write the bench files in %s\n", folder.c_str());
        fs::remove_all(folder);
        return 2;
    }
    std::ofstream(presetShuffled, std::ios::binary) << LowerCaseShuffled(ReadAll(presetPath));
    std::ofstream(userShuffled, std::ios::binary) << LowerCaseShuffled(ReadAll(userPath));

    NoStrings strings;
    NoMessages sink;
    int loaded[2] = {0, 0};
    const auto load = [&](const std::string& presetFile, const std::string& userFile, int& count) {
        // A fresh list each time, as a start of the program has.
        auto list = std::make_unique<qlx::PaperList>();
        list->Load(presetFile, userFile, false, strings, sink);
        count = list->count;
    };
    if (profile) {
        const bool shuffled = mode == "profile-shuffled";
        for (int i = 0; i < runs; ++i) {
            load(shuffled ? presetShuffled : presetPath, shuffled ? userShuffled : userPath,
                 loaded[0]);
        }
        fs::remove_all(folder);
        std::printf("%d loads of %d papers\n", runs, loaded[0]);
        return 0;
    }
    size_t bytes = 0;
    size_t keyLines = 0;
    int emptyCount = -1;
    const std::string presetText = ReadAll(presetPath);
    const std::string userText = ReadAll(userPath);
    const std::vector<Timing> timings =
        Measure(runs, {[&] { bytes = ReadPlainly(presetPath) + ReadPlainly(userPath); },
                       [&] { load(presetPath, userPath, loaded[0]); },
                       [&] { load(presetShuffled, userShuffled, loaded[1]); },
                       [&] { keyLines = ScanPlainly(presetText) + ScanPlainly(userText); },
                       [&] { emptyCount = std::make_unique<qlx::PaperList>()->count; }});
    auto list = std::make_unique<qlx::PaperList>();
    list->Load(presetPath, userPath, false, strings, sink);
    const double write =
        Measure(std::min(runs, 51), {[&] { list->WriteUserSource(outPath, list->count); }})[0]
            .median;
    fs::remove_all(folder);

    const double floor = timings[0].median;
    const double ratio = timings[1].median / floor;
    const double shuffledRatio = timings[2].median / floor;
    std::printf("full list: %d papers (8 presets + 92 user papers), %zu bytes in two files\n",
                loaded[0], bytes);
    std::printf("floor, one fstat + one read per file:  %8.1f us                      "
                "(%.1f page faults a run)\n",
                floor, timings[0].faultsPerRun);
    std::printf("load as written:                       %8.1f us   ratio %5.2f (target 3) "
                "(%.1f page faults a run)\n",
                timings[1].median, ratio, timings[1].faultsPerRun);
    std::printf("load, keys lower case and shuffled:    %8.1f us   ratio %5.2f (target 5) "
                "(%.1f page faults a run)\n",
                timings[2].median, shuffledRatio, timings[2].faultsPerRun);
    std::printf("write the user source (flushed):       %8.1f us\n", write);
    std::printf("context, not the floor: the C library finding the line ends and the '=' of\n"
                "each line of the same bytes in memory: %8.1f us, %.2f times the floor\n",
                timings[3].median, timings[3].median / floor);
    if (keyLines == 0 || emptyCount != 0) {
        std::fprintf(stderr, keyLines == 0 ? "the bench files hold no key lines\n"
                                           : "a fresh list is not empty\n");
        return 2;
    }
    // What a load costs before its first line is read: the read and the fresh list. The rest
    // of each target is what is left for the lines.
    const double beforeLines = floor + timings[4].median;
    const auto leftPerLine = [&](double target) {
        return std::max(0.0, target * floor - beforeLines) * 1000.0 / static_cast<double>(keyLines);
    };
    std::printf("context, not the floor: a fresh list of %d records, built and freed as each load\n"
                "above does, without reading:            %8.1f us; with the read %.2f times the\n"
                "floor before a line is read, which leaves %.1f ns for each of the %zu key lines\n"
                "at 3 times the floor and %.1f ns at 5 times\n",
                qlx::PaperList::kSlots, timings[4].median, beforeLines / floor, leftPerLine(3.0),
                keyLines, leftPerLine(5.0));
    if (loaded[1] != loaded[0]) {
        std::fprintf(stderr, "the shuffled files load %d papers, not %d\n", loaded[1], loaded[0]);
        return 2;
    }
    return ratio <= 3.0 && shuffledRatio <= 5.0 ? 0 : 1;
}
