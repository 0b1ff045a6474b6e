/*
 * Routes file-system calls through a replaceable table of callables. Sys() returns the innermost
 * installed ScopedSystemCalls table, or the POSIX table built once on first use. A
 * ScopedSystemCalls fills each entry it leaves empty from the table active when it is built,
 * installs itself, and on destruction restores the previous one, so scopes must end in reverse
 * order of creation. The current table is a single global pointer shared by all threads.
 */
#include "platform/SystemCalls.h"

#include "platform/Status.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace qlx::platform {

namespace {

SystemCalls MakePosix() {
    SystemCalls calls;
    calls.open = [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); };
    calls.close = [](int fd) { return ::close(fd); };
    calls.read = [](int fd, void* buffer, size_t size) { return ::read(fd, buffer, size); };
    calls.write = [](int fd, const void* data, size_t size) { return ::write(fd, data, size); };
    calls.fsync = [](int fd) { return ::fsync(fd); };
    calls.fstat = [](int fd, struct stat* st) { return ::fstat(fd, st); };
    calls.stat = [](const char* path, struct stat* st) { return ::stat(path, st); };
    calls.lstat = [](const char* path, struct stat* st) { return ::lstat(path, st); };
    calls.fchmod = [](int fd, mode_t mode) { return ::fchmod(fd, mode); };
    calls.chmod = [](const char* path, mode_t mode) { return ::chmod(path, mode); };
    calls.mkdir = [](const char* path, mode_t mode) { return ::mkdir(path, mode); };
    calls.rename = [](const char* from, const char* to) { return ::rename(from, to); };
    calls.unlink = [](const char* path) { return ::unlink(path); };
    calls.mkostemp = [](char* pattern, int flags) { return ::mkostemp(pattern, flags); };
    return calls;
}

const SystemCalls* current = nullptr;

template <typename F> void FillGap(F& entry, const F& fallback) {
    if (!entry)
        entry = fallback;
}

} // namespace

std::string PlatformError::Describe() const {
    // An error with neither code nor text describes as empty; otherwise it reads "what: " followed
    // by the C library's message for code.
    if (code == 0 && what.empty())
        return {};
    return what + ": " + std::strerror(code);
}

const SystemCalls& SystemCalls::Posix() {
    // Built on the first call and reused afterwards.
    static const SystemCalls posix = MakePosix();
    return posix;
}

const SystemCalls& Sys() {
    return current != nullptr ? *current : SystemCalls::Posix();
}

ScopedSystemCalls::ScopedSystemCalls(SystemCalls replacement)
    : table_(std::move(replacement)), previous_(current) {
    // Read before current changes, so gaps inherit from the enclosing replacement rather than
    // always from the POSIX table.
    const SystemCalls& base = Sys();
    FillGap(table_.open, base.open);
    FillGap(table_.close, base.close);
    FillGap(table_.read, base.read);
    FillGap(table_.write, base.write);
    FillGap(table_.fsync, base.fsync);
    FillGap(table_.fstat, base.fstat);
    FillGap(table_.stat, base.stat);
    FillGap(table_.lstat, base.lstat);
    FillGap(table_.fchmod, base.fchmod);
    FillGap(table_.chmod, base.chmod);
    FillGap(table_.mkdir, base.mkdir);
    FillGap(table_.rename, base.rename);
    FillGap(table_.unlink, base.unlink);
    FillGap(table_.mkostemp, base.mkostemp);
    // Installed only after the gaps are filled, so lookups through Sys() reach a callable for each
    // filled entry.
    current = &table_;
}

ScopedSystemCalls::~ScopedSystemCalls() {
    // Restores the pointer saved at construction; ending an outer scope first would reinstate a
    // table that may already be destroyed.
    current = previous_;
}

} // namespace qlx::platform
