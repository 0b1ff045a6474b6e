#include "platform/Files.h"

#include "platform/common/InstallJournal.h"

#include "platform/SystemCalls.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace qlx::platform {

using journal::EqualsIgnoringAsciiCase;

namespace {

thread_local int scratchWrites = 0;

// The failure of `operation` on `path`, with errno read before anything can change it.
Status Fail(const char* operation, const std::string& path) {
    const int code = errno;
    return Status::Failure(code, std::string(operation) + " " + path);
}

Status FailWith(int code, const char* operation, const std::string& path) {
    return Status::Failure(code, std::string(operation) + " " + path);
}

Status FailRename(const std::string& from, const std::string& to) {
    const int code = errno;
    return Status::Failure(code, "rename " + from + " -> " + to);
}

// Closes its descriptor on every path out of a function.
class Fd {
public:
    explicit Fd(int fd = -1) : fd_(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd_ >= 0)
            Sys().close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and reports whether the close succeeded (a late write error shows here).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || Sys().close(fd) == 0;
    }

private:
    int fd_;
};

int OpenFile(const std::string& path, int flags) {
    for (;;) {
        const int fd = Sys().open(path.c_str(), flags | O_CLOEXEC, 0);
        if (fd >= 0 || errno != EINTR)
            return fd;
    }
}

// read(), tried again when a signal interrupts it: the bytes read, 0 at the end, -1 on error.
ssize_t ReadSome(int fd, char* buffer, size_t size) {
    for (;;) {
        const ssize_t n = Sys().read(fd, buffer, size);
        if (n >= 0 || errno != EINTR)
            return n;
    }
}

// Writes everything, going on after a short write or an interrupting signal. A write that
// reports 0 bytes without an error would loop for ever: taken as a full disk.
bool WriteAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = Sys().write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool Flush(int fd) {
    for (;;) {
        if (Sys().fsync(fd) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}

// Asks the kernel to start writing the file's data out now, without waiting: a later flush
// then finds it written or under way. Only a hint; the flush decides.
void StartWriteBack(int fd) {
#if defined(__linux__)
    sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    static_cast<void>(fd);
#endif
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Join(const std::string& folder, const std::string& name) {
    if (folder.empty())
        return name;
    if (folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

// What stands at a target's place: nothing, a file that may be replaced (with its mode), or
// something that may not (a folder, or a read-only file where those are refused). A symbolic
// link is looked at, not followed: replacing it puts a file in the link's place.
struct Target {
    bool exists = false;
    bool isLink = false;
    bool isFolder = false;
    bool readOnly = false;
    mode_t mode = 0644;
};

Status LookAt(const std::string& path, Target& target) {
    struct stat st {};
    if (Sys().lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            target = Target{};
            return {};
        }
        return Fail("stat", path);
    }
    target.exists = true;
    target.isLink = S_ISLNK(st.st_mode);
    target.isFolder = S_ISDIR(st.st_mode);
    target.readOnly = !target.isLink && (st.st_mode & S_IWUSR) == 0;
    target.mode = target.isLink ? 0644 : (st.st_mode & 07777);
    return {};
}

// A fresh temporary file beside `path`, open for writing; removed again unless Keep().
class TemporaryBeside {
public:
    explicit TemporaryBeside(const std::string& path) {
        std::string hidden(1, '.');
        hidden += NameOf(path);
        hidden += ".tmpXXXXXX";
        const std::string pattern = Join(FolderOf(path), hidden);
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        fd_ = Sys().mkostemp(name.data(), O_CLOEXEC);
        if (fd_ >= 0)
            path_ = name.data();
        else
            error_ = Fail("create a temporary file beside", path);
    }
    TemporaryBeside(const TemporaryBeside&) = delete;
    TemporaryBeside& operator=(const TemporaryBeside&) = delete;
    TemporaryBeside(TemporaryBeside&& other) noexcept
        : fd_(other.fd_), path_(std::move(other.path_)), error_(std::move(other.error_)) {
        other.fd_ = -1;
        other.path_.clear();
    }
    ~TemporaryBeside() { Discard(); }

    const Status& status() const { return error_; }
    int fd() const { return fd_; }
    const std::string& path() const { return path_; }

    // Flushes (unless scratch), gives the file `mode` and closes it.
    Status Finish(mode_t mode, bool flush) {
        if (flush && !Flush(fd_))
            return Fail("flush", path_);
        if (Sys().fchmod(fd_, mode) != 0)
            return Fail("set the mode of", path_);
        const int fd = fd_;
        fd_ = -1;
        if (Sys().close(fd) != 0)
            return Fail("close", path_);
        return {};
    }
    // The file was renamed into place: nothing left to remove.
    void Keep() { path_.clear(); }
    void Discard() {
        if (fd_ >= 0)
            Sys().close(fd_);
        fd_ = -1;
        if (!path_.empty())
            Sys().unlink(path_.c_str());
        path_.clear();
    }

private:
    int fd_ = -1;
    std::string path_;
    Status error_;
};

Status FlushFolder(const std::string& folder) {
    Fd dir(OpenFile(folder, O_RDONLY | O_DIRECTORY));
    if (dir.get() < 0 || !Flush(dir.get()))
        return Fail("flush the folder", folder);
    return {};
}

Status CopyBytes(int from, const std::string& fromPath, int to, const std::string& toPath) {
    char buffer[65536];
    for (;;) {
        const ssize_t n = ReadSome(from, buffer, sizeof buffer);
        if (n < 0)
            return Fail("read", fromPath);
        if (n == 0)
            return {};
        if (!WriteAll(to, buffer, static_cast<size_t>(n)))
            return Fail("write", toPath);
    }
}

// Writes through `fill` into a fresh temporary file beside `path`, makes it durable, gives it
// `mode` (or, without one, the replaced file's mode) and renames it over `path`. The
// temporary file never outlives a failure.
template <typename Fill>
Status ReplaceAtomically(const std::string& path, std::optional<mode_t> mode, Fill fill) {
    if (path.empty() || path.back() == '/')
        return FailWith(EISDIR, "replace", path);
    Target target;
    if (Status looked = LookAt(path, target); !looked)
        return looked;
    if (target.isFolder)
        return FailWith(EISDIR, "replace", path);
    if (target.readOnly)
        return FailWith(EACCES, "replace", path);
    TemporaryBeside temp(path);
    if (!temp.status())
        return temp.status();
    const bool durable = scratchWrites == 0;
    if (Status filled = fill(temp.fd(), temp.path()); !filled)
        return filled;
    if (Status finished = temp.Finish(mode.value_or(target.mode), durable); !finished)
        return finished;
    // A rename over an existing file makes the file system write the new one out at once
    // (its guard for files replaced without a flush), a tenth of a millisecond or more. A
    // scratch file is promised nothing across a crash: its old version goes first.
    if (!durable && target.exists)
        Sys().unlink(path.c_str());
    if (Sys().rename(temp.path().c_str(), path.c_str()) != 0)
        return FailRename(temp.path(), path);
    temp.Keep();
    // Make the rename itself durable; the file is already in place either way.
    if (durable)
        FlushFolder(FolderOf(path));
    return {};
}

} // namespace

ScopedScratchWrites::ScopedScratchWrites() {
    ++scratchWrites;
}

ScopedScratchWrites::~ScopedScratchWrites() {
    --scratchWrites;
}

bool FileExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && Sys().stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st {};
    return !path.empty() && Sys().stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// The whole-file read behind both ReadFileBytes. `buffer.Grow(room, have)` gives memory for
// `room` bytes that keeps the first `have` bytes read; `buffer.Finish(size)` takes the size.
template <class Buffer> Status ReadWhole(const std::string& path, Buffer& buffer) {
    Fd fd(OpenFile(path, O_RDONLY));
    if (fd.get() < 0)
        return Fail("open", path);
    struct stat st {};
    if (Sys().fstat(fd.get(), &st) != 0)
        return Fail("stat", path);
    // A regular file is read with one read into a buffer one byte larger than the file: a
    // full answer of exactly the size means the end was reached, without a second read to
    // find it out. Where the size is unknown (a pipe, a file of the proc file system) or the
    // file grows meanwhile, the buffer doubles until a read finds the end.
    const bool sized = S_ISREG(st.st_mode) && st.st_size > 0;
    const size_t size = sized ? static_cast<size_t>(st.st_size) : 0;
    size_t room = sized ? size + 1 : 4096;
    char* data = buffer.Grow(room, 0);
    size_t have = 0;
    for (;;) {
        const ssize_t n = ReadSome(fd.get(), data + have, room - have);
        if (n < 0)
            return Fail("read", path);
        if (n == 0)
            break;
        have += static_cast<size_t>(n);
        if (sized && have == size)
            break;
        if (have == room) {
            room *= 2;
            data = buffer.Grow(room, have);
        }
    }
    buffer.Finish(have);
    return {};
}

class StringBuffer {
public:
    char* Grow(size_t room, size_t) {
        text.resize(room);
        return text.data();
    }
    void Finish(size_t size) { text.resize(size); }

    std::string text;
};

class UnclearedBuffer {
public:
    char* Grow(size_t room, size_t have) {
        std::unique_ptr<char[]> larger(new char[room]); // not value-initialised: not cleared
        if (have > 0)
            std::memcpy(larger.get(), bytes.data.get(), have);
        bytes.data = std::move(larger);
        return bytes.data.get();
    }
    void Finish(size_t size) { bytes.size = size; }

    FileBytes bytes;
};

} // namespace

Status ReadFileBytes(const std::string& path, std::string& bytes) {
    StringBuffer buffer;
    const Status status = ReadWhole(path, buffer);
    if (status)
        bytes = std::move(buffer.text);
    return status;
}

Status ReadFileBytes(const std::string& path, FileBytes& bytes) {
    UnclearedBuffer buffer;
    const Status status = ReadWhole(path, buffer);
    if (status)
        bytes = std::move(buffer.bytes);
    return status;
}

Status WriteFileAtomic(const std::string& path, const std::string& bytes) {
    return ReplaceAtomically(path, std::nullopt, [&](int fd, const std::string& temp) {
        return WriteAll(fd, bytes.data(), bytes.size()) ? Status() : Fail("write", temp);
    });
}

Status CopyFileAtomic(const std::string& from, const std::string& to) {
    Fd source(OpenFile(from, O_RDONLY));
    if (source.get() < 0)
        return Fail("open", from);
    struct stat st {};
    if (Sys().fstat(source.get(), &st) != 0)
        return Fail("stat", from);
    if (!S_ISREG(st.st_mode))
        return FailWith(EINVAL, "copy", from);
    // The copy keeps the source's permissions, a read-only source giving a read-only copy.
    return ReplaceAtomically(to, mode_t(st.st_mode & 0777), [&](int fd, const std::string& temp) {
        return CopyBytes(source.get(), from, fd, temp);
    });
}

Status InstallFiles(const std::vector<InstallCopy>& copies, ReadOnlyTargets readOnlyTargets) {
    // Stage: every copy under a temporary name beside its target, flushed. Nothing at the
    // targets changes yet, so any failure here leaves them all as they were.
    // Each copy's write-back is started as soon as it is written and all are flushed after
    // the last: the first flush then commits the file system's journal for all of them and
    // the others only wait for their own data, where flushing each right after its copy
    // would commit the journal once per file.
    std::vector<TemporaryBeside> staged;
    std::vector<Target> targets(copies.size());
    std::vector<mode_t> modes(copies.size());
    staged.reserve(copies.size());
    for (size_t i = 0; i < copies.size(); ++i) {
        const InstallCopy& copy = copies[i];
        if (copy.to.empty() || copy.to.back() == '/')
            return FailWith(EISDIR, "install", copy.to);
        if (Status looked = LookAt(copy.to, targets[i]); !looked)
            return looked;
        if (targets[i].isFolder)
            return FailWith(EISDIR, "install", copy.to);
        Fd source(OpenFile(copy.from, O_RDONLY));
        if (source.get() < 0)
            return Fail("open", copy.from);
        staged.emplace_back(copy.to);
        TemporaryBeside& temp = staged.back();
        if (!temp.status())
            return temp.status();
        modes[i] = targets[i].mode;
        if (readOnlyTargets == ReadOnlyTargets::MakeWritable)
            modes[i] |= S_IWUSR;
        if (Status copied = CopyBytes(source.get(), copy.from, temp.fd(), temp.path()); !copied)
            return copied;
        StartWriteBack(temp.fd());
    }
    for (size_t i = 0; i < staged.size(); ++i) {
        if (Status finished = staged[i].Finish(modes[i], true); !finished)
            return finished;
    }
    // Before the first rename, a journal beside the first target names every staged file and
    // its target, so that a publication killed between two renames is finished by the next
    // one (FinishInterruptedInstall). It is not flushed: it serves a killed process, and the
    // folder flush below makes the renames themselves durable.
    const std::string journalPath = Join(FolderOf(copies.front().to), kInstallJournalName);
    if (copies.size() > 1) {
        // Written in place (a temporary beside it would outlive a kill); only a journal that
        // reached its last line counts.
        std::vector<journal::Move> moves;
        for (size_t i = 0; i < copies.size(); ++i)
            moves.push_back({staged[i].path(), copies[i].to});
        const std::string lines = journal::Text(moves);
        Fd out(Sys().open(journalPath.c_str(),
                          O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644));
        if (out.get() < 0)
            return Fail("open", journalPath);
        if (!WriteAll(out.get(), lines.data(), lines.size())) {
            Status failed = Fail("write", journalPath);
            Sys().unlink(journalPath.c_str());
            return failed;
        }
    }
    const auto dropJournal = [&] {
        if (copies.size() > 1)
            Sys().unlink(journalPath.c_str());
    };
    // Rename into place one after another. A read-only target that is refused stops here,
    // the files before it staying installed; the staged rest is removed.
    std::vector<std::string> folders;
    for (size_t i = 0; i < copies.size(); ++i) {
        if (readOnlyTargets == ReadOnlyTargets::Refuse) {
            Target now;
            if (Status looked = LookAt(copies[i].to, now); !looked) {
                dropJournal();
                return looked;
            }
            if (now.readOnly) {
                dropJournal();
                return FailWith(EACCES, "replace", copies[i].to);
            }
        }
        if (Sys().rename(staged[i].path().c_str(), copies[i].to.c_str()) != 0) {
            Status failed = FailRename(staged[i].path(), copies[i].to);
            dropJournal();
            return failed;
        }
        staged[i].Keep();
        const std::string folder = FolderOf(copies[i].to);
        if (std::find(folders.begin(), folders.end(), folder) == folders.end())
            folders.push_back(folder);
    }
    for (const std::string& folder : folders) {
        if (Status flushed = FlushFolder(folder); !flushed) {
            dropJournal();
            return flushed;
        }
    }
    dropJournal();
    return {};
}

int FinishInterruptedInstall(const std::string& folder) {
    const std::string journalPath = Join(folder, kInstallJournalName);
    std::string lines;
    if (!ReadFileBytes(journalPath, lines))
        return 0;
    int finished = 0;
    for (const journal::Move& move :
         journal::Read(lines, FolderOf(journalPath), FolderOf, NameOf)) {
        struct stat st {};
        if (Sys().lstat(move.staged.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
            Sys().rename(move.staged.c_str(), move.target.c_str()) == 0)
            ++finished;
    }
    FlushFolder(folder);
    Sys().unlink(journalPath.c_str());
    return finished;
}

bool IsReadOnly(const std::string& path) {
    struct stat st {};
    return Sys().lstat(path.c_str(), &st) == 0 && !S_ISLNK(st.st_mode) &&
           (st.st_mode & S_IWUSR) == 0;
}

Status SetReadOnly(const std::string& path, bool readOnly) {
    // Opened without following a link, so that the mode changed is the file's own.
    Fd fd(OpenFile(path, O_RDONLY | O_NOFOLLOW | O_NONBLOCK));
    if (fd.get() < 0)
        return Fail("open", path);
    struct stat st {};
    if (Sys().fstat(fd.get(), &st) != 0)
        return Fail("stat", path);
    const mode_t bits = st.st_mode & 07777;
    const mode_t mode = readOnly ? (bits & ~(S_IWUSR | S_IWGRP | S_IWOTH)) : (bits | S_IWUSR);
    if (mode != bits && Sys().fchmod(fd.get(), mode) != 0)
        return Fail("set the mode of", path);
    return {};
}

Status DeleteFileIfExists(const std::string& path) {
    if (Sys().unlink(path.c_str()) == 0 || errno == ENOENT)
        return {};
    return Fail("delete", path);
}

std::optional<std::string> FindNameIgnoringCase(const std::string& folder,
                                                const std::string& name) {
    if (name.empty() || name.find('/') != std::string::npos)
        return std::nullopt;
    const std::string exact = Join(folder, name);
    struct stat st {};
    if (Sys().lstat(exact.c_str(), &st) == 0)
        return exact;
    DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
    if (dir == nullptr)
        return std::nullopt;
    std::vector<std::string> matches;
    while (const dirent* entry = readdir(dir)) {
        const std::string entryName = entry->d_name;
        if (EqualsIgnoringAsciiCase(entryName, name))
            matches.push_back(entryName);
    }
    closedir(dir);
    if (matches.empty())
        return std::nullopt;
    // Directory order is arbitrary; the smallest name keeps the answer stable.
    return Join(folder, *std::min_element(matches.begin(), matches.end()));
}

} // namespace qlx::platform
