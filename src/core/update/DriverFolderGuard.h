#pragma once

#include "platform/FolderLock.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qlx {

// What a publication into the driver folder does before it installs anything, while it
// holds the folder's lock: other publishers (another window, another user, a session
// without a runtime folder) wait for it, so the three files always come from one
// publication.
class DriverFolderGuard {
public:
    // How long a publication waits for another one to finish.
    static constexpr std::chrono::seconds kLockWait{180};

    // Takes the folder's lock and removes stray temporaries of `installedNames` left by a
    // killed publication. nullptr, with `problem` set, when the lock cannot be had.
    static std::unique_ptr<DriverFolderGuard> Enter(const std::string& folder,
                                                    const std::vector<std::string>& installedNames,
                                                    const std::function<void()>& whileWaiting,
                                                    std::string& problem,
                                                    std::chrono::milliseconds wait = kLockWait);

    // "" when the installed user source still has the fingerprint the window loaded (or
    // when there is nothing to compare with); else a message saying that another program
    // changed it and that nothing was saved.
    static std::string CheckUnchanged(const std::string& installedSource,
                                      const std::optional<std::string>& loadedFingerprint);

    // Keeps the installed user source as "<name>.bak" beside it, replaced atomically, before
    // a publication overwrites it. "" when done (or when there is no source yet); else why not.
    static std::string BackUp(const std::string& installedSource);

    static std::string BackupPath(const std::string& installedSource) {
        return installedSource + ".bak";
    }

    // The names a publication replaces in the driver folder: the user source, its backup,
    // the user table and the printer file.
    static std::vector<std::string> InstalledNames(const std::string& modelCode,
                                                   const std::string& printerFileName) {
        return {modelCode + "ed.txt", modelCode + "ed.txt.bak", modelCode + "ed.mdt",
                printerFileName};
    }

private:
    explicit DriverFolderGuard(std::unique_ptr<platform::FolderLock> lock)
        : lock_(std::move(lock)) {}
    std::unique_ptr<platform::FolderLock> lock_;
};

} // namespace qlx
