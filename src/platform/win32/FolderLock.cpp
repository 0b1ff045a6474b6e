/*
 * Acquire opens or creates a lock file in a folder and hands its handle to a C runtime descriptor
 * owned by the returned FolderLock. It then retries a non-blocking exclusive one-byte lock every 5
 * ms, calling whileWaiting between tries, until it succeeds, hits an error other than contention,
 * or passes the deadline. The lock lasts as long as the object. RemoveStrayTemporaries deletes
 * folder entries named as temporaries of the given names.
 */
#include "platform/FolderLock.h"

#include "WindowsText.h"

#include <cstring>
#include <io.h>
#include <thread>

namespace qlx::platform {

namespace {

// ".<name>.tmp" followed by the six characters of the temporary name.
bool IsTemporaryOf(const char* entry, const std::string& name) {
    const std::size_t length = std::strlen(entry);
    // For name "a.txt" the stem is 1+5+4 = 10, so only 16-character entries such as ".a.txt.tmp"
    // plus six characters match.
    const std::size_t stem = 1 + name.size() + 4;
    return length == stem + 6 && entry[0] == '.' &&
           name.compare(0, name.size(), entry + 1, name.size()) == 0 &&
           std::memcmp(entry + 1 + name.size(), ".tmp", 4) == 0;
}

} // namespace

// The descriptor is the C runtime's number for the lock file's handle; closing it closes the
// handle and so ends the byte-range lock.
FolderLock::~FolderLock() {
    if (descriptor_ >= 0)
        _close(descriptor_);
}

std::unique_ptr<FolderLock> FolderLock::Acquire(const std::string& folder,
                                                std::chrono::milliseconds limit,
                                                const std::function<void()>& whileWaiting,
                                                std::string& problem) {
    const std::string path = win32::Join(folder, kLockFileName);
    // Shared for everyone: the lock is the byte range below, not the open.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    // When write access is refused, an existing lock file is opened read-only instead; the
    // byte-range lock below works on that handle too.
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
        file = CreateFileA(path.c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        problem = "The lock file " + path + " cannot be opened (" +
                  win32::MessageFor(GetLastError()) + ").";
        return nullptr;
    }
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(file), 0);
    if (descriptor < 0) {
        // The handle is closed directly here because no descriptor took it over.
        CloseHandle(file);
        problem = "The lock file " + path + " cannot be opened.";
        return nullptr;
    }
    // The lock object owns the descriptor before any attempt, so each failed return below closes
    // the handle through the destructor.
    std::unique_ptr<FolderLock> lock(new FolderLock(descriptor));
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        OVERLAPPED at{};
        // Only byte 0 is locked, and failing at once leaves the waiting to this loop.
        if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
            return lock;
        const DWORD error = GetLastError();
        if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING) {
            problem =
                "The folder " + folder + " cannot be locked (" + win32::MessageFor(error) + ").";
            return nullptr;
        }
        // The deadline is checked only after a failed attempt, so a zero limit still gets one try.
        if (std::chrono::steady_clock::now() >= deadline) {
            problem = "Another program is still changing the files in " + folder + ".";
            return nullptr;
        }
        if (whileWaiting)
            whileWaiting();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int RemoveStrayTemporaries(const std::string& folder, const std::vector<std::string>& names) {
    WIN32_FIND_DATAA entry{};
    const HANDLE search = FindFirstFileA(win32::Join(folder, "*").c_str(), &entry);
    // An unreadable or empty folder counts as nothing removed.
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    std::vector<std::string> strays;
    do {
        for (const std::string& name : names) {
            if (IsTemporaryOf(entry.cFileName, name)) {
                strays.emplace_back(entry.cFileName);
                break;
            }
        }
    } while (FindNextFileA(search, &entry));
    FindClose(search);
    int removed = 0;
    for (const std::string& stray : strays) {
        const std::string path = win32::Join(folder, stray);
        // Clearing attributes such as read-only lets the delete go through; a failed delete is
        // simply not counted.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (DeleteFileA(path.c_str()))
            ++removed;
    }
    return removed;
}

} // namespace qlx::platform
