#include "update/DriverFolderGuard.h"

#include "platform/Files.h"
#include "update/SourceFingerprint.h"

namespace qlx {

std::unique_ptr<DriverFolderGuard>
DriverFolderGuard::Enter(const std::string& folder, const std::vector<std::string>& installedNames,
                         const std::function<void()>& whileWaiting, std::string& problem,
                         std::chrono::milliseconds wait) {
    auto lock = platform::FolderLock::Acquire(folder, wait, whileWaiting, problem);
    if (!lock) {
        return nullptr;
    }
    // Nobody else replaces these files while we hold the lock: temporaries of them are left
    // from a publication that was killed.
    // A publication killed between its renames is finished first; what is left over then is
    // stray.
    platform::FinishInterruptedInstall(folder);
    platform::RemoveStrayTemporaries(folder, installedNames);
    return std::unique_ptr<DriverFolderGuard>(new DriverFolderGuard(std::move(lock)));
}

std::string DriverFolderGuard::CheckUnchanged(const std::string& installedSource,
                                              const std::optional<std::string>& loadedFingerprint) {
    if (!loadedFingerprint || FingerprintOfFile(installedSource) == *loadedFingerprint) {
        return {};
    }
    return "Another program changed " + installedSource +
           " after this window read it. Nothing was saved; the papers are read again.";
}

std::string DriverFolderGuard::BackUp(const std::string& installedSource) {
    if (!platform::FileExists(installedSource)) {
        return {};
    }
    const std::string backup = BackupPath(installedSource);
    // The copy keeps the source's mode; a read-only backup must not block the next one.
    if (platform::FileExists(backup) && platform::IsReadOnly(backup)) {
        platform::SetReadOnly(backup, false);
    }
    // Not flushed: the backup is a convenience beside the installed files, whose install
    // flushes the folder once after its renames; a crash may cost the backup, never them.
    const platform::ScopedScratchWrites unflushed;
    if (!platform::CopyFileAtomic(installedSource, backup)) {
        return "The previous user source cannot be kept as " + backup + "; nothing was saved.";
    }
    return {};
}

} // namespace qlx
