/*
 * Serialises changes to a folder between processes through an exclusive flock on a lock file
 * inside that folder, and clears leftover temporary files of named files. Acquire opens or creates
 * the lock file, then retries a non-blocking flock every 5 ms until it holds the lock or the time
 * limit passes, calling whileWaiting between tries. The returned FolderLock owns the descriptor,
 * and destroying it closes the descriptor, which releases the lock. RemoveStrayTemporaries works
 * on names alone and takes no lock itself.
 */
#include "platform/FolderLock.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qlx::platform {

namespace {

// Adds exactly one separator when folder lacks a trailing slash; an empty folder gives "/name".
std::string Join(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

void SleepBriefly() {
    // 5 ms. On EINTR, nanosleep writes the time left back into pause, so the loop sleeps only the
    // remainder.
    timespec pause{0, 5 * 1000 * 1000};
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

// ".<name>.tmp" followed by the six characters mkstemp puts there.
bool IsTemporaryOf(const char* entry, const std::string& name) {
    const std::size_t length = std::strlen(entry);
    // Example: for name "data.bin" the stem is 1 + 8 + 4 = 13, so only entries of exactly 19
    // characters that start ".data.bin.tmp" match; the last six characters are not inspected.
    const std::size_t stem = 1 + name.size() + 4;
    return length == stem + 6 && entry[0] == '.' &&
           name.compare(0, name.size(), entry + 1, name.size()) == 0 &&
           std::memcmp(entry + 1 + name.size(), ".tmp", 4) == 0;
}

} // namespace

FolderLock::~FolderLock() {
    if (descriptor_ >= 0)
        close(descriptor_); // releases the flock
}

std::unique_ptr<FolderLock> FolderLock::Acquire(const std::string& folder,
                                                std::chrono::milliseconds limit,
                                                const std::function<void()>& whileWaiting,
                                                std::string& problem) {
    const std::string path = Join(folder, kLockFileName);
    // O_NOFOLLOW: a link planted in the folder is not followed to create or open a file
    // elsewhere. Another user's lock file may be read-only for us; a lock needs no writing.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd >= 0) {
        struct stat st {};
        // Under umask 077 the file would shut other users out of the lock: open it to all.
        if (fstat(fd, &st) == 0 && st.st_uid == geteuid() && (st.st_mode & 0644) != 0644)
            fchmod(fd, (st.st_mode & 07777) | 0644);
    } else if (errno == EACCES) {
        // Only a permission refusal falls back; any other open error is reported below with its
        // errno.
        fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0) {
        problem = "The lock file " + path + " cannot be opened (" + std::strerror(errno) + ").";
        return nullptr;
    }
    // Owned from here on, so every failure return below closes the descriptor through the
    // destructor.
    std::unique_ptr<FolderLock> lock(new FolderLock(fd));
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Non-blocking, so the loop can keep the deadline and run the callback; an interrupted try
        // is retried like a busy lock.
        if (flock(fd, LOCK_EX | LOCK_NB) == 0)
            return lock;
        if (errno != EWOULDBLOCK && errno != EINTR) {
            problem = "The folder " + folder + " cannot be locked (" + std::strerror(errno) + ").";
            return nullptr;
        }
        // The deadline is checked only after a failed try, so a zero limit still makes exactly one
        // attempt.
        if (std::chrono::steady_clock::now() >= deadline) {
            problem = "Another program is still changing the files in " + folder + ".";
            return nullptr;
        }
        if (whileWaiting)
            whileWaiting();
        SleepBriefly();
    }
}

int RemoveStrayTemporaries(const std::string& folder, const std::vector<std::string>& names) {
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr)
        return 0;
    std::vector<std::string> strays;
    // Names are collected first and unlinked only after the stream is closed, so the listing is
    // never read while entries are being removed.
    while (const dirent* entry = readdir(dir)) {
        for (const std::string& name : names) {
            if (IsTemporaryOf(entry->d_name, name)) {
                strays.emplace_back(entry->d_name);
                break;
            }
        }
    }
    closedir(dir);
    int removed = 0;
    for (const std::string& stray : strays) {
        if (unlink(Join(folder, stray).c_str()) == 0)
            ++removed;
    }
    // Counts successful unlinks only; a folder that cannot be opened gives 0, the same as finding
    // nothing.
    return removed;
}

} // namespace qlx::platform
