#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qlx::platform {

// An exclusive lock on a folder, held through a lock file inside it, so that every program
// that publishes into the driver folder (any user, any session, with or without a runtime
// folder) takes turns. The lock ends with the object or with the process.
class FolderLock {
public:
    static constexpr const char* kLockFileName = ".qlx5srct.lock";

    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    // Waits up to `limit` for the lock, calling `whileWaiting` every few milliseconds;
    // nullptr (with `problem` saying why) when the lock file cannot be opened or the wait ran
    // out. A zero limit tries once.
    static std::unique_ptr<FolderLock> Acquire(const std::string& folder,
                                               std::chrono::milliseconds limit,
                                               const std::function<void()>& whileWaiting,
                                               std::string& problem);

private:
    explicit FolderLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_;
};

// Removes the temporary files that an atomic replacement of one of `names` in `folder` left
// when its process was killed (".<name>.tmpXXXXXX"). Only call it while holding the folder's
// lock: then no such file can be in use. Returns how many were removed.
int RemoveStrayTemporaries(const std::string& folder, const std::vector<std::string>& names);

} // namespace qlx::platform
