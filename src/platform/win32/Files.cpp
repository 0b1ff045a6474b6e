#include "platform/Files.h"

#include "platform/common/InstallJournal.h"

#include "WindowsText.h"

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

namespace qlx::platform {

using journal::EqualsIgnoringAsciiCase;

using win32::ErrnoFor;
using win32::FolderOf;
using win32::Join;
using win32::NameOf;

namespace {

thread_local int scratchWrites = 0;

// The failure of `operation` on `path`, with GetLastError read before anything can change it.
Status Fail(const char* operation, const std::string& path) {
    const int code = ErrnoFor(GetLastError());
    return Status::Failure(code, std::string(operation) + " " + path);
}

Status FailWith(int code, const char* operation, const std::string& path) {
    return Status::Failure(code, std::string(operation) + " " + path);
}

Status FailRename(const std::string& from, const std::string& to) {
    const int code = ErrnoFor(GetLastError());
    return Status::Failure(code, "rename " + from + " -> " + to);
}

// Closes its handle on every path out of a function.
class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    ~Handle() { Close(); }
    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool Close() {
        const HANDLE handle = handle_;
        handle_ = INVALID_HANDLE_VALUE;
        return handle == INVALID_HANDLE_VALUE || CloseHandle(handle) != 0;
    }

private:
    HANDLE handle_;
};

HANDLE OpenForReading(const std::string& path) {
    return CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool WriteAll(HANDLE file, const char* data, size_t size) {
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(size, 1u << 30));
        DWORD written = 0;
        if (!WriteFile(file, data, chunk, &written, nullptr))
            return false;
        if (written == 0) {
            SetLastError(ERROR_DISK_FULL);
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// What stands at a target's place. A reparse point (a symbolic link or junction) is looked at,
// not followed: replacing it puts a file in its place.
struct Target {
    bool exists = false;
    bool isLink = false;
    bool isFolder = false;
    bool readOnly = false;
};

Status LookAt(const std::string& path, Target& target) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        // Nothing there (a missing folder too): creating the temporary file says why not.
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) {
            target = Target{};
            return {};
        }
        return FailWith(ErrnoFor(error), "stat", path);
    }
    target.exists = true;
    target.isLink = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    target.isFolder = !target.isLink && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    target.readOnly = !target.isLink && (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    return {};
}

// Six characters that make a temporary name unlikely to be taken, as mkstemp's would.
std::string RandomSuffix() {
    static thread_local std::mt19937 generator{std::random_device{}() ^
                                               static_cast<unsigned>(GetCurrentProcessId())};
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::uniform_int_distribution<int> pick(0, static_cast<int>(sizeof kLetters) - 2);
    std::string suffix;
    for (int i = 0; i < 6; ++i)
        suffix += kLetters[pick(generator)];
    return suffix;
}

// A fresh temporary file beside `path` (".<name>.tmpXXXXXX"), open for writing; removed again
// unless Keep().
class TemporaryBeside {
public:
    explicit TemporaryBeside(const std::string& path) {
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::string hidden(1, '.');
            hidden += NameOf(path);
            hidden += ".tmp";
            hidden += RandomSuffix();
            const std::string candidate = Join(FolderOf(path), hidden);
            const HANDLE file = CreateFileA(candidate.c_str(), GENERIC_WRITE, 0, nullptr,
                                            CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                file_ = file;
                path_ = candidate;
                return;
            }
            if (GetLastError() != ERROR_FILE_EXISTS)
                break;
        }
        error_ = Fail("create a temporary file beside", path);
    }
    TemporaryBeside(const TemporaryBeside&) = delete;
    TemporaryBeside& operator=(const TemporaryBeside&) = delete;
    TemporaryBeside(TemporaryBeside&& other) noexcept
        : file_(other.file_), path_(std::move(other.path_)), error_(std::move(other.error_)) {
        other.file_ = INVALID_HANDLE_VALUE;
        other.path_.clear();
    }
    ~TemporaryBeside() { Discard(); }

    const Status& status() const { return error_; }
    HANDLE file() const { return file_; }
    const std::string& path() const { return path_; }

    // Flushes (unless scratch), closes, and gives the file the read-only attribute if asked.
    Status Finish(bool readOnly, bool flush) {
        if (flush && !FlushFileBuffers(file_))
            return Fail("flush", path_);
        const HANDLE file = file_;
        file_ = INVALID_HANDLE_VALUE;
        if (!CloseHandle(file))
            return Fail("close", path_);
        if (readOnly && !SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_READONLY))
            return Fail("set the mode of", path_);
        return {};
    }
    void Keep() { path_.clear(); }
    void Discard() {
        if (file_ != INVALID_HANDLE_VALUE)
            CloseHandle(file_);
        file_ = INVALID_HANDLE_VALUE;
        if (!path_.empty()) {
            SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(path_.c_str());
        }
        path_.clear();
    }

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
    std::string path_;
    Status error_;
};

Status CopyBytes(HANDLE from, const std::string& fromPath, HANDLE to, const std::string& toPath) {
    std::vector<char> buffer(65536);
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(from, buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr))
            return Fail("read", fromPath);
        if (n == 0)
            return {};
        if (!WriteAll(to, buffer.data(), n))
            return Fail("write", toPath);
    }
}

// The rename that puts a staged file in place: replaces the target in one step, and with
// write-through returns only once the move is on the disk (unless scratch).
bool MoveIntoPlace(const std::string& from, const std::string& to, bool durable) {
    DWORD flags = MOVEFILE_REPLACE_EXISTING;
    if (durable)
        flags |= MOVEFILE_WRITE_THROUGH;
    return MoveFileExA(from.c_str(), to.c_str(), flags) != 0;
}

// Writes through `fill` into a fresh temporary file beside `path`, makes it durable and moves
// it over `path`. The temporary file never outlives a failure.
template <typename Fill>
Status ReplaceAtomically(const std::string& path, bool readOnly, Fill fill) {
    if (path.empty() || win32::IsSeparator(path.back()))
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
    if (Status filled = fill(temp.file(), temp.path()); !filled)
        return filled;
    if (Status finished = temp.Finish(readOnly, durable); !finished)
        return finished;
    if (!MoveIntoPlace(temp.path(), path, durable))
        return FailRename(temp.path(), path);
    temp.Keep();
    return {};
}

} // namespace

std::string PlatformError::Describe() const {
    if (code == 0 && what.empty())
        return {};
    return what + ": " + std::strerror(code);
}

ScopedScratchWrites::ScopedScratchWrites() {
    ++scratchWrites;
}

ScopedScratchWrites::~ScopedScratchWrites() {
    --scratchWrites;
}

bool FileExists(const std::string& path) {
    const DWORD attributes =
        path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool DirectoryExists(const std::string& path) {
    const DWORD attributes =
        path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

Status ReadFileBytes(const std::string& path, std::string& bytes) {
    Handle file(OpenForReading(path));
    if (!file.valid())
        return Fail("open", path);
    LARGE_INTEGER size{};
    std::string content;
    if (GetFileSizeEx(file.get(), &size) && size.QuadPart > 0)
        content.reserve(static_cast<size_t>(size.QuadPart));
    // Read to the end rather than to the size, so that a file that grows meanwhile is whole.
    std::vector<char> buffer(65536);
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &n, nullptr))
            return Fail("read", path);
        if (n == 0)
            break;
        content.append(buffer.data(), n);
    }
    bytes = std::move(content);
    return {};
}

Status ReadFileBytes(const std::string& path, FileBytes& bytes) {
    // Through the string read, then copied: the one read path stays one on this system, at
    // the cost of the clearing this form saves elsewhere.
    std::string text;
    const Status status = ReadFileBytes(path, text);
    if (status) {
        bytes.data.reset(new char[text.size()]);
        std::memcpy(bytes.data.get(), text.data(), text.size());
        bytes.size = text.size();
    }
    return status;
}

Status WriteFileAtomic(const std::string& path, const std::string& bytes) {
    return ReplaceAtomically(path, false, [&](HANDLE file, const std::string& temp) {
        return WriteAll(file, bytes.data(), bytes.size()) ? Status() : Fail("write", temp);
    });
}

Status CopyFileAtomic(const std::string& from, const std::string& to) {
    const DWORD attributes = GetFileAttributesA(from.c_str());
    Handle source(OpenForReading(from));
    if (!source.valid() || attributes == INVALID_FILE_ATTRIBUTES)
        return Fail("open", from);
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 || GetFileType(source.get()) != FILE_TYPE_DISK)
        return FailWith(EINVAL, "copy", from);
    // The copy keeps the source's read-only attribute, as it keeps its permissions elsewhere.
    const bool readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    return ReplaceAtomically(to, readOnly, [&](HANDLE file, const std::string& temp) {
        return CopyBytes(source.get(), from, file, temp);
    });
}

Status InstallFiles(const std::vector<InstallCopy>& copies, ReadOnlyTargets readOnlyTargets) {
    if (copies.empty())
        return {};
    // Stage: every copy under a temporary name beside its target, flushed. Nothing at the
    // targets changes yet, so any failure here leaves them all as they were.
    std::vector<TemporaryBeside> staged;
    staged.reserve(copies.size());
    for (const InstallCopy& copy : copies) {
        if (copy.to.empty() || win32::IsSeparator(copy.to.back()))
            return FailWith(EISDIR, "install", copy.to);
        Target target;
        if (Status looked = LookAt(copy.to, target); !looked)
            return looked;
        if (target.isFolder)
            return FailWith(EISDIR, "install", copy.to);
        Handle source(OpenForReading(copy.from));
        if (!source.valid())
            return Fail("open", copy.from);
        staged.emplace_back(copy.to);
        TemporaryBeside& temp = staged.back();
        if (!temp.status())
            return temp.status();
        if (Status copied = CopyBytes(source.get(), copy.from, temp.file(), temp.path()); !copied)
            return copied;
        if (Status finished = temp.Finish(false, true); !finished)
            return finished;
    }
    // Before the first move, a journal beside the first target names every staged file and its
    // target, so that a publication killed between two moves is finished by the next one.
    const std::string journalPath = Join(FolderOf(copies.front().to), kInstallJournalName);
    if (copies.size() > 1) {
        std::vector<journal::Move> moves;
        for (size_t i = 0; i < copies.size(); ++i)
            moves.push_back({staged[i].path(), copies[i].to});
        const std::string lines = journal::Text(moves);
        Handle out(CreateFileA(journalPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!out.valid())
            return Fail("open", journalPath);
        if (!WriteAll(out.get(), lines.data(), lines.size())) {
            Status failed = Fail("write", journalPath);
            out.Close();
            DeleteFileA(journalPath.c_str());
            return failed;
        }
    }
    const auto dropJournal = [&] {
        if (copies.size() > 1)
            DeleteFileA(journalPath.c_str());
    };
    for (size_t i = 0; i < copies.size(); ++i) {
        Target now;
        if (Status looked = LookAt(copies[i].to, now); !looked) {
            dropJournal();
            return looked;
        }
        if (now.readOnly) {
            if (readOnlyTargets == ReadOnlyTargets::Refuse) {
                dropJournal();
                return FailWith(EACCES, "replace", copies[i].to);
            }
            // A read-only file cannot be replaced on this system: made writable first.
            SetFileAttributesA(copies[i].to.c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        if (!MoveIntoPlace(staged[i].path(), copies[i].to, true)) {
            Status failed = FailRename(staged[i].path(), copies[i].to);
            dropJournal();
            return failed;
        }
        staged[i].Keep();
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
        if (FileExists(move.staged) && MoveIntoPlace(move.staged, move.target, true))
            ++finished;
    }
    DeleteFileA(journalPath.c_str());
    return finished;
}

bool IsReadOnly(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 &&
           (attributes & FILE_ATTRIBUTE_READONLY) != 0;
}

Status SetReadOnly(const std::string& path, bool readOnly) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return Fail("open", path);
    // The attribute of a link would be the link's own, not its target's: refused, as elsewhere.
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return FailWith(ELOOP, "open", path);
    const DWORD wanted = readOnly ? (attributes | FILE_ATTRIBUTE_READONLY)
                                  : (attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    if (wanted != attributes && !SetFileAttributesA(path.c_str(), wanted))
        return Fail("set the mode of", path);
    return {};
}

Status DeleteFileIfExists(const std::string& path) {
    if (DeleteFileA(path.c_str()))
        return {};
    DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND)
        return {};
    // A read-only file goes too, as it does where the folder's permission decides.
    if (error == ERROR_ACCESS_DENIED && IsReadOnly(path)) {
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (DeleteFileA(path.c_str()))
            return {};
        error = GetLastError();
    }
    return FailWith(ErrnoFor(error), "delete", path);
}

namespace {

std::optional<std::string> FindEntryIgnoringCase(const std::string& folder,
                                                 const std::string& name) {
    if (name.empty() || name.find_first_of("\\/") != std::string::npos)
        return std::nullopt;
    // Names on this system differ by case only in folders marked case-sensitive; the exact
    // one still wins there.
    const std::string exact = Join(folder, name);
    if (GetFileAttributesA(exact.c_str()) != INVALID_FILE_ATTRIBUTES) {
        std::vector<std::string> matches;
        WIN32_FIND_DATAA entry{};
        const HANDLE search =
            FindFirstFileA(Join(folder.empty() ? "." : folder, "*").c_str(), &entry);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                if (EqualsIgnoringAsciiCase(entry.cFileName, name))
                    matches.emplace_back(entry.cFileName);
            } while (FindNextFileA(search, &entry));
            FindClose(search);
        }
        if (matches.empty() || std::find(matches.begin(), matches.end(), name) != matches.end())
            return exact;
        return Join(folder, *std::min_element(matches.begin(), matches.end()));
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> FindNameIgnoringCase(const std::string& folder,
                                                const std::string& name) {
    if (auto found = FindEntryIgnoringCase(folder, name))
        return found;
    // A program is asked for by its name, a library by the name the other systems give it.
    if (!name.empty() && name.find('.') == std::string::npos)
        return FindEntryIgnoringCase(folder, name + ".exe");
    if (name.size() > 3 && EqualsIgnoringAsciiCase(name.substr(name.size() - 3), ".so"))
        return FindEntryIgnoringCase(folder, name.substr(0, name.size() - 3) + ".dll");
    return std::nullopt;
}

} // namespace qlx::platform
