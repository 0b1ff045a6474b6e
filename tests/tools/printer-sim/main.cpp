// printer-sim: plays a printer of the family on a pseudo-terminal or a FIFO, so that sending
// can be tried and tested without hardware. See docs/printer-simulator.md.
#include "FrameReader.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {

// Set only from the signal handlers and polled by the main loop; volatile sig_atomic_t is the type
// a handler may write.
volatile std::sig_atomic_t gStop = 0;
volatile std::sig_atomic_t gStallNow = 0;

// Installed for both SIGTERM and SIGINT; the loop sees the flag within one poll timeout and then
// cleans up.
void OnTerm(int) {
    gStop = 1;
}
void OnUsr1(int) {
    gStallNow = 1;
}

const char kUsage[] =
    "Usage: printer-sim --serial LINK [--bytes-per-second N] [--stall] [--log FILE] [--raw FILE]\n"
    "       printer-sim --usb PATH [--log FILE] [--raw FILE]\n"
    "Plays a printer: reads transfer frames from a pseudo-terminal (LINK is a symbolic link to\n"
    "its device) or a FIFO at PATH, and writes one JSON line per frame to the log (standard\n"
    "output without --log). --raw appends every byte received to FILE. SIGTERM ends it and\n"
    "removes LINK or PATH; SIGUSR1 makes it take no more bytes from then on.\n";

// Exactly one of serial and usb must be set; bytesPerSecond 0 means reads are not throttled.
struct Options {
    std::string serial;
    std::string usb;
    std::string log;
    std::string raw;
    long bytesPerSecond = 0;
    bool stall = false;
};

// The monotonic clock keeps the rate limit unaffected by wall-clock changes.
uint64_t NowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u +
           static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

class Output {
public:
    // An empty path means standard output; a failed open leaves fd_ negative, which Ok() reports.
    explicit Output(const std::string& path) {
        fd_ = path.empty() ? STDOUT_FILENO
                           : ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    }
    bool Ok() const { return fd_ >= 0; }
    // Loops over partial writes and retries on EINTR; any other error or a zero-byte write
    // silently drops the rest.
    void Append(const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return;
            done += static_cast<std::size_t>(n);
        }
    }

private:
    int fd_ = -1;
};

// Creates `link` pointing at `target` in one step (replacing a stale link).
bool PlaceLink(const std::string& target, const std::string& link) {
    // The temporary sits beside the link, so the rename replaces any existing link in one step.
    const std::string temporary = link + ".sim-tmp";
    ::unlink(temporary.c_str());
    return ::symlink(target.c_str(), temporary.c_str()) == 0 &&
           ::rename(temporary.c_str(), link.c_str()) == 0;
}

} // namespace

int main(int argc, char** argv) {
    Options options;
    // An option that needs a value but is last on the line falls through to the
    // unexpected-argument error and exit code 2.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--serial" && hasValue) {
            options.serial = argv[++i];
        } else if (arg == "--usb" && hasValue) {
            options.usb = argv[++i];
        } else if (arg == "--log" && hasValue) {
            options.log = argv[++i];
        } else if (arg == "--raw" && hasValue) {
            options.raw = argv[++i];
        } else if (arg == "--bytes-per-second" && hasValue) {
            // Non-numeric text parses as 0, which means unthrottled; negative values are rejected
            // below.
            options.bytesPerSecond = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--stall") {
            options.stall = true;
        } else if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            std::fprintf(stderr, "printer-sim: unexpected argument '%s'\n%s", arg.c_str(), kUsage);
            return 2;
        }
    }
    // Equal emptiness means both or neither of --serial and --usb was given; both cases are usage
    // errors.
    if (options.serial.empty() == options.usb.empty() || options.bytesPerSecond < 0) {
        std::fputs(kUsage, stderr);
        return 2;
    }

    // No SA_RESTART flag is set, so a signal interrupts poll and the loop rechecks gStop at once.
    struct sigaction term {};
    term.sa_handler = OnTerm;
    sigaction(SIGTERM, &term, nullptr);
    sigaction(SIGINT, &term, nullptr);
    struct sigaction usr1 {};
    usr1.sa_handler = OnUsr1;
    sigaction(SIGUSR1, &usr1, nullptr);
    // With SIGPIPE ignored, writing to a log pipe whose reader has gone fails with an error
    // instead of ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    Output log(options.log);
    // Without --raw the copy goes to /dev/null, so the loop can append unconditionally.
    Output raw(options.raw.empty() ? std::string("/dev/null") : options.raw);
    if (!log.Ok() || !raw.Ok()) {
        std::fprintf(stderr, "printer-sim: cannot open the log or raw file\n");
        return 1;
    }

    int input = -1; // where the printer's bytes arrive
    int slave = -1; // the serial line's own end, kept open so the line never hangs up
    std::string placed;
    if (!options.serial.empty()) {
        // The master end is read non-blocking; whatever a sender writes to the device at the link
        // arrives here.
        input = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (input < 0 || grantpt(input) != 0 || unlockpt(input) != 0) {
            std::perror("printer-sim: pseudo-terminal");
            return 1;
        }
        const std::string device = ptsname(input);
        slave = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        termios settings{};
        if (slave < 0 || tcgetattr(slave, &settings) != 0) {
            std::perror("printer-sim: line");
            return 1;
        }
        // Raw mode passes bytes through unchanged, with no echo or line-ending translation.
        cfmakeraw(&settings);
        tcsetattr(slave, TCSANOW, &settings);
        // A stopped terminal: whatever the sender writes stays on its side of the line.
        if (options.stall)
            tcflow(slave, TCOOFF);
        // The link is placed only after the line is configured, so a sender finding it gets a
        // ready line.
        if (!PlaceLink(device, options.serial)) {
            std::perror("printer-sim: link");
            return 1;
        }
        placed = options.serial;
    } else {
        const std::string temporary = options.usb + ".sim-tmp";
        ::unlink(temporary.c_str());
        // Open for reading and writing so that the FIFO has a reader at once and a sender
        // closing it does not end the stream; then put it where senders look.
        if (::mkfifo(temporary.c_str(), 0600) != 0 ||
            (input = ::open(temporary.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC)) < 0 ||
            ::rename(temporary.c_str(), options.usb.c_str()) != 0) {
            std::perror("printer-sim: FIFO");
            return 1;
        }
        placed = options.usb;
    }

    qlx::sim::FrameReader frames;
    // State of a token bucket: credit is fractional bytes allowed, refilled from elapsed
    // milliseconds.
    uint64_t lastRefill = NowMs();
    double credit = 0;
    bool stalled = false;
    char buffer[4096];
    while (gStop == 0) {
        // The stall happens once; the serial line stops output, while the FIFO path is unlinked
        // and the open descriptor stays.
        if (gStallNow != 0 && !stalled) {
            stalled = true;
            if (slave >= 0)
                tcflow(slave, TCOOFF);
            else
                ::unlink(placed.c_str()); // the device is gone: the next open fails
            log.Append("{\"stalled\":true}\n");
        }
        std::size_t want = sizeof buffer;
        if (options.bytesPerSecond > 0) {
            // A bucket that holds at most 20 ms of the line: an idle line saves up no burst.
            const uint64_t now = NowMs();
            const double rate = static_cast<double>(options.bytesPerSecond);
            // The refill is capped at max(rate/50, 1) bytes, e.g. 9600 B/s caps at 192 bytes (20
            // ms) and 10 B/s at 1 byte. want is the whole-byte floor.
            credit = std::min(credit + static_cast<double>(now - lastRefill) * rate / 1000.0,
                              std::max(rate / 50.0, 1.0));
            lastRefill = now;
            want = std::min<std::size_t>(static_cast<std::size_t>(credit), sizeof buffer);
        }
        pollfd entry{input, POLLIN, 0};
        // The 20 ms poll timeout bounds how long a stop or stall request waits; with no credit the
        // loop sleeps 5 ms instead of spinning.
        if (want == 0 || ::poll(&entry, 1, 20) <= 0 || (entry.revents & POLLIN) == 0) {
            if (want == 0)
                ::usleep(5000);
            continue;
        }
        // n cannot exceed want, which cannot exceed credit, so credit stays non-negative; n <= 0,
        // e.g. EAGAIN on the non-blocking descriptor, is skipped.
        const ssize_t n = ::read(input, buffer, want);
        if (n <= 0)
            continue;
        credit -= static_cast<double>(n);
        const std::string bytes(buffer, static_cast<std::size_t>(n));
        // The raw copy is written before framing, so it holds every byte read, including ones the
        // reader reports as stray.
        raw.Append(bytes);
        for (const std::string& line : frames.Feed(bytes))
            log.Append(line + "\n");
    }
    // An unclosed frame or leftover stray bytes are logged once the loop stops.
    if (const std::string rest = frames.Finish(); !rest.empty())
        log.Append(rest + "\n");
    ::unlink(placed.c_str());
    if (slave >= 0)
        ::close(slave);
    ::close(input);
    return 0;
}
