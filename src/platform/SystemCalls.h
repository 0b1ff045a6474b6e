#pragma once

#include <functional>
#include <sys/stat.h>
#include <sys/types.h>

namespace qlx::platform {

// Every system call the file layer makes goes through this table, so that a test can make
// any of them fail (EINTR, a short write, ENOSPC, a failing rename) without a special file
// system. The default table calls the system directly; the functions keep the system's
// contract (-1 and errno on failure).
struct SystemCalls {
    std::function<int(const char* path, int flags, mode_t mode)> open;
    std::function<int(int fd)> close;
    std::function<ssize_t(int fd, void* buffer, size_t size)> read;
    std::function<ssize_t(int fd, const void* data, size_t size)> write;
    std::function<int(int fd)> fsync;
    std::function<int(int fd, struct stat* st)> fstat;
    std::function<int(const char* path, struct stat* st)> stat;
    std::function<int(const char* path, struct stat* st)> lstat;
    std::function<int(int fd, mode_t mode)> fchmod;
    std::function<int(const char* path, mode_t mode)> chmod;
    std::function<int(const char* path, mode_t mode)> mkdir;
    std::function<int(const char* from, const char* to)> rename;
    std::function<int(const char* path)> unlink;
    // mkostemp: fills the XXXXXX of `pattern` and returns the open descriptor.
    std::function<int(char* pattern, int flags)> mkostemp;

    // The table that calls the system.
    static const SystemCalls& Posix();
};

// The table in force (Posix() unless a ScopedSystemCalls replaces it).
const SystemCalls& Sys();

// Replaces the table for its lifetime (tests only; not thread-safe, restores the previous
// table when it ends). Entries left empty fall back to the system's.
class ScopedSystemCalls {
public:
    explicit ScopedSystemCalls(SystemCalls replacement);
    ScopedSystemCalls(const ScopedSystemCalls&) = delete;
    ScopedSystemCalls& operator=(const ScopedSystemCalls&) = delete;
    ~ScopedSystemCalls();

private:
    SystemCalls table_;
    const SystemCalls* previous_;
};

} // namespace qlx::platform
