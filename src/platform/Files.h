#pragma once

#include "platform/Status.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qlx::platform {

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);

// Whole-file read: one fstat and one read into a buffer of the file's size (in chunks only
// where the size is not known, as for a pipe). Fails when the file cannot be read; `bytes` is
// then untouched.
Status ReadFileBytes(const std::string& path, std::string& bytes);

// A file's bytes in memory that was not zero-filled before the read: for a large file that
// is read whole on every start and kept as it is (a string would clear its buffer first).
struct FileBytes {
    std::unique_ptr<char[]> data;
    std::size_t size = 0;

    std::string_view view() const { return {data.get(), size}; }
};
// The same read into such a buffer, with the same calls and the same failures.
Status ReadFileBytes(const std::string& path, FileBytes& bytes);

// Writes to a temporary name in the destination folder, flushes, and renames over `path`,
// so readers see the old file or the new one, never a half-written one. Refuses a target
// that exists without write permission ("read-only"). The file keeps the mode of the file it
// replaces (0644 for a new one); on any failure the target is left as it was and no
// temporary file remains.
Status WriteFileAtomic(const std::string& path, const std::string& bytes);

// Copies `from` over `to` the same atomic way; fails when `from` cannot be read, `to` is
// read-only, or the folder cannot be written. The copy keeps the source's permission bits,
// so a read-only source gives a read-only copy.
Status CopyFileAtomic(const std::string& from, const std::string& to);

// The same two, telling in `reason` why they failed ("read-only", or the system's words for
// the error, e.g. "Permission denied"); `reason` is untouched on success.
bool WriteFileAtomic(const std::string& path, const std::string& bytes, std::string& reason);
bool CopyFileAtomic(const std::string& from, const std::string& to, std::string& reason);

// The reason a user's message gives for a failed write, copy or install: what stood in the way
// in words ("the file is read-only", "the file to copy (`from`) cannot be read: ..."), else
// the system's text for the error.
std::string FailureReason(const Status& status, const std::string& from);

// One file of an install: the bytes of `from` are to replace `to`.
struct InstallCopy {
    std::string from;
    std::string to;
};

// What an install does with a target that exists without write permission.
enum class ReadOnlyTargets {
    Refuse,      // the install stops at that file; the ones before it stay installed
    MakeWritable // replaced; the installed file has its owner's write bit set
};

// Installs several files as one unit, as far as a file system allows. Every copy is first
// written to a temporary name beside its target and flushed; a failure there replaces
// nothing and leaves no temporary file. Then the copies are renamed into place one after
// another and each target folder is flushed once, so that after a crash every target holds
// either its old or its new bytes. An installed file keeps the mode of the file it replaces
// (0644 for a new one). A symbolic link in a target's place is replaced, never followed; a
// folder there fails the install before anything is replaced.
Status InstallFiles(const std::vector<InstallCopy>& copies, ReadOnlyTargets readOnlyTargets);

// The journal InstallFiles keeps beside its targets while it renames several files.
constexpr const char* kInstallJournalName = ".qlx5srct.install";

// Finishes an install whose process was killed between its renames: the staged files its
// journal in `folder` still names are renamed into place, so that the folder holds the new
// version of every file, then the journal goes. Only call it while no install into `folder`
// runs (under the folder's lock). Returns how many files it put in place.
int FinishInterruptedInstall(const std::string& folder);

// While one lives, this thread's WriteFileAtomic and CopyFileAtomic skip their flushes and
// remove the file they replace just before renaming the new one in (where the system would
// otherwise write the new one out at once): for scratch files such as those of the private
// temporary folder, which are thrown away after the run and gain nothing from surviving a
// crash. Readers may find the name missing for that moment.
class ScopedScratchWrites {
public:
    ScopedScratchWrites();
    ScopedScratchWrites(const ScopedScratchWrites&) = delete;
    ScopedScratchWrites& operator=(const ScopedScratchWrites&) = delete;
    ~ScopedScratchWrites();
};

// "Read-only" is a file without write permission for its owner. Neither follows a symbolic
// link: a link is never read-only and SetReadOnly refuses one.
bool IsReadOnly(const std::string& path);
Status SetReadOnly(const std::string& path, bool readOnly);

Status DeleteFileIfExists(const std::string& path);

// The path (folder + "/" + entry) of the entry of `folder` whose name equals `name` without
// regard to ASCII case, or nothing. An exact match wins; among several others the smallest
// name (byte order), so that the answer does not depend on the directory's order. On Windows,
// whose programs and libraries are named differently, a name that finds no entry finds the
// file of that system's naming: a name without any '.' its program ("qlx5srpc" finds
// "qlx5sRpc.exe"), a shared library's "<stem>.so" its "<stem>.dll".
std::optional<std::string> FindNameIgnoringCase(const std::string& folder, const std::string& name);

} // namespace qlx::platform
