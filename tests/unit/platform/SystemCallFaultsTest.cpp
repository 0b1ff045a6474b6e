// Faults a real disk rarely shows on demand (an interrupting signal, a short write, a full
// disk, a failing rename or flush), forced through the system-call table.
#include "platform/Files.h"
#include "platform/SystemCalls.h"
#include "support/ScopedEnv.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace qlx::platform {
namespace {

using testing::ModeOf;
using testing::ScratchFolder;
using Names = std::set<std::string>;

// Fails the current test, naming the path, when the file cannot be read, and returns whatever was
// read.
std::string Read(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(path, bytes)) << path;
    return bytes;
}

// A pattern that repeats every 256 bytes with varied values, so a dropped or misplaced chunk
// changes the content. For example, byte 2 is 26 and byte 20 is 260 % 256 = 4.
std::string SampleBytes(size_t size) {
    std::string bytes;
    for (size_t i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>(i * 13 % 256));
    return bytes;
}

// Counts the calls made through the table, and can make any of them fail.
struct CallLog {
    int reads = 0;
    int writes = 0;
    int fstats = 0;
    int fsyncs = 0;
    int renames = 0;
};

// Each of the five entries bumps its counter in log and then forwards to the real call. The
// lambdas hold log and the real table by reference, so log must outlive any scope that uses this
// table.
SystemCalls Counting(CallLog& log) {
    const SystemCalls& real = SystemCalls::Posix();
    SystemCalls calls;
    calls.read = [&log, &real](int fd, void* buffer, size_t size) {
        ++log.reads;
        return real.read(fd, buffer, size);
    };
    calls.write = [&log, &real](int fd, const void* data, size_t size) {
        ++log.writes;
        return real.write(fd, data, size);
    };
    calls.fstat = [&log, &real](int fd, struct stat* st) {
        ++log.fstats;
        return real.fstat(fd, st);
    };
    calls.fsync = [&log, &real](int fd) {
        ++log.fsyncs;
        return real.fsync(fd);
    };
    calls.rename = [&log, &real](const char* from, const char* to) {
        ++log.renames;
        return real.rename(from, to);
    };
    return calls;
}

TEST(SystemCallFaultsTest, InterruptedAndShortReadsAndWritesStillMoveEveryByte) {
    ScratchFolder dir;
    const std::string bytes = SampleBytes(100000);
    const SystemCalls& real = SystemCalls::Posix();
    // One counter is shared by read, write and fsync, so which call gets interrupted depends on
    // the order of all three kinds.
    int calls = 0;
    SystemCalls faulty;
    // Every other call is interrupted; the rest move at most 4097 bytes.
    faulty.read = [&](int fd, void* buffer, size_t size) -> ssize_t {
        // Odd-numbered calls fail with EINTR, and even ones move at most 4097 bytes. The 100000
        // sample therefore takes 24 full chunks and one of 1672.
        if (++calls % 2 == 1) {
            errno = EINTR;
            return -1;
        }
        return real.read(fd, buffer, std::min<size_t>(size, 4097));
    };
    faulty.write = [&](int fd, const void* data, size_t size) -> ssize_t {
        if (++calls % 2 == 1) {
            errno = EINTR;
            return -1;
        }
        return real.write(fd, data, std::min<size_t>(size, 4097));
    };
    faulty.fsync = [&](int fd) {
        if (++calls % 2 == 1) {
            errno = EINTR;
            return -1;
        }
        return real.fsync(fd);
    };
    {
        // The faulty table is in force only while scope lives. Every operation here is expected to
        // retry after EINTR and carry on after a partial transfer.
        const ScopedSystemCalls scope(faulty);
        ASSERT_TRUE(WriteFileAtomic(dir / "written.mdt", bytes));
        ASSERT_TRUE(CopyFileAtomic(dir / "written.mdt", dir / "copied.mdt"));
        std::string read;
        ASSERT_TRUE(ReadFileBytes(dir / "copied.mdt", read));
        EXPECT_EQ(read, bytes);
        ASSERT_TRUE(
            InstallFiles({{dir / "copied.mdt", dir / "installed.mdt"}}, ReadOnlyTargets::Refuse));
    }
    // More than 100 calls shows the interruptions and short transfers were really exercised.
    EXPECT_GT(calls, 100);
    EXPECT_EQ(Read(dir / "written.mdt"), bytes);
    EXPECT_EQ(Read(dir / "installed.mdt"), bytes);
    // Only the three results remain, with no temporary file.
    EXPECT_EQ(dir.Names(), (Names{"copied.mdt", "installed.mdt", "written.mdt"}));
}

// One way to make WriteFileAtomic fail, the errno expected in its error, and the word the error's
// text must start with.
struct WriteFault {
    const char* name;
    int code;
    std::function<void(SystemCalls&)> inject; // makes one kind of call fail with `code`
    const char* operation;                    // how the error names what failed
};

// Every write fails with code, so the first write to the temporary file already fails.
std::function<void(SystemCalls&)> FailWrites(int code) {
    return [code](SystemCalls& calls) {
        calls.write = [code](int, const void*, size_t) -> ssize_t {
            errno = code;
            return -1;
        };
    };
}

class WriteFaultTest : public ::testing::TestWithParam<WriteFault> {};

// Whatever fails, the old file stays whole, no temporary file is left, and the error carries
// the system's reason out.
TEST_P(WriteFaultTest, LeavesTheTargetAsItWasAndSaysWhy) {
    ScratchFolder dir;
    const std::string target = dir / "qlx530eed.txt";
    ASSERT_TRUE(WriteFileAtomic(target, "old"));
    Status status;
    {
        SystemCalls faulty;
        GetParam().inject(faulty);
        const ScopedSystemCalls scope(faulty);
        status = WriteFileAtomic(target, SampleBytes(5000));
    }
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().code, GetParam().code);
    // rfind at position 0 returning 0 means the text starts with the operation's name.
    EXPECT_EQ(status.error().what.rfind(GetParam().operation, 0), 0u) << status.error().what;
    // Describe is expected to include the system's text for the code.
    EXPECT_NE(status.error().Describe().find(strerror(GetParam().code)), std::string::npos);
    EXPECT_EQ(Read(target), "old");
    // The temporary file is gone and the target is untouched.
    EXPECT_EQ(dir.Names(), Names{"qlx530eed.txt"});
}

INSTANTIATE_TEST_SUITE_P(
    Table, WriteFaultTest,
    ::testing::Values(WriteFault{"DiskFull", ENOSPC, FailWrites(ENOSPC), "write"},
                      WriteFault{"WriteError", EIO, FailWrites(EIO), "write"},
                      WriteFault{"ZeroByteWrite", ENOSPC,
                                 [](SystemCalls& calls) {
                                     // A write that moves nothing and sets no errno is expected to
                                     // be reported as ENOSPC.
                                     calls.write = [](int, const void*, size_t) -> ssize_t {
                                         return 0;
                                     };
                                 },
                                 "write"},
                      WriteFault{"FlushFails", EIO,
                                 [](SystemCalls& calls) {
                                     calls.fsync = [](int) {
                                         errno = EIO;
                                         return -1;
                                     };
                                 },
                                 "flush"},
                      WriteFault{"RenameFails", EXDEV,
                                 [](SystemCalls& calls) {
                                     // EXDEV, the error for a rename across file systems.
                                     calls.rename = [](const char*, const char*) {
                                         errno = EXDEV;
                                         return -1;
                                     };
                                 },
                                 "rename"},
                      WriteFault{"NoTemporaryFile", EMFILE,
                                 [](SystemCalls& calls) {
                                     // With mkostemp failing no temporary file ever exists, and
                                     // the error must say that creating one failed.
                                     calls.mkostemp = [](char*, int) {
                                         errno = EMFILE;
                                         return -1;
                                     };
                                 },
                                 "create a temporary file"}),
    [](const auto& info) { return info.param.name; });

// Both forms of the read, into a string and into an uncleared buffer, as text.
Status ReadBoth(const std::string& path, std::string& asString, std::string& asBuffer) {
    // Reads into a FileBytes buffer and separately into a string, and expects both reads to agree
    // on success. asBuffer is filled only when the buffer read worked; the buffer read's status is
    // returned.
    FileBytes bytes;
    const Status status = ReadFileBytes(path, bytes);
    if (status) {
        asBuffer.assign(bytes.view());
    }
    const Status again = ReadFileBytes(path, asString);
    EXPECT_EQ(static_cast<bool>(status), static_cast<bool>(again)) << path;
    return status;
}

TEST(ReadFileBytesTest, ReadsAKnownSizeWithOneStatAndOneRead) {
    ScratchFolder dir;
    // Sizes from one byte to several times 65536 must all arrive whole.
    for (size_t size : {size_t{1}, size_t{65536}, size_t{100000}, size_t{300000}}) {
        const std::string bytes = SampleBytes(size);
        ASSERT_TRUE(WriteFileAtomic(dir / "list.txt", bytes));
        for (const bool buffer : {false, true}) {
            CallLog log;
            std::string read;
            FileBytes uncleared;
            {
                const ScopedSystemCalls scope(Counting(log));
                ASSERT_TRUE(buffer ? ReadFileBytes(dir / "list.txt", uncleared)
                                   : ReadFileBytes(dir / "list.txt", read));
            }
            EXPECT_EQ(buffer ? std::string(uncleared.view()) : read, bytes) << size << buffer;
            // With the size known from fstat, the whole file comes in a single read, even at
            // 300000 bytes.
            EXPECT_EQ(log.fstats, 1) << size << buffer;
            EXPECT_EQ(log.reads, 1) << size << buffer;
        }
    }
}

TEST(ReadFileBytesTest, ReadsFilesOfUnknownSizeInChunks) {
    // The proc file system reports a size of 0 for files that have content; the map of a
    // process's memory is longer than the first buffer, which has to grow.
    std::string status;
    std::string statusBuffer;
    ASSERT_TRUE(ReadBoth("/proc/self/status", status, statusBuffer));
    EXPECT_NE(status.find("Pid:"), std::string::npos);
    EXPECT_NE(statusBuffer.find("Pid:"), std::string::npos);

    // A pipe has no size at all; what a writer sends through it, far more than the first
    // buffer holds, arrives whole in either form.
    ScratchFolder dir;
    const std::string fifo = dir / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string sent = SampleBytes(300000);
    // The writer has its own thread because opening a FIFO blocks until both ends are open.
    const auto readThroughPipe = [&](auto& into) {
        // The stream is a temporary that is closed at the end of the statement, which gives the
        // reader end of file.
        std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << sent; });
        const Status status = ReadFileBytes(fifo, into);
        writer.join();
        return status;
    };
    std::string piped;
    FileBytes pipedBuffer;
    ASSERT_TRUE(readThroughPipe(piped));
    ASSERT_TRUE(readThroughPipe(pipedBuffer));
    EXPECT_EQ(piped, sent);
    EXPECT_EQ(pipedBuffer.view(), sent);

    // The stale contents show that an empty file replaces what the strings held.
    std::string empty = "stale";
    std::string emptyBuffer = "stale";
    ASSERT_TRUE(WriteFileAtomic(dir / "empty", ""));
    ASSERT_TRUE(ReadBoth(dir / "empty", empty, emptyBuffer));
    EXPECT_EQ(empty, "");
    EXPECT_EQ(emptyBuffer, "");

    // A failed read leaves what the caller had.
    FileBytes kept;
    // A one-byte buffer that the failed read must leave in place.
    kept.data.reset(new char[1]{'k'});
    kept.size = 1;
    const Status missing = ReadFileBytes(dir / "missing", empty);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.error().code, ENOENT);
    // The error names the operation and the path: "open " followed by the path.
    EXPECT_EQ(missing.error().what, "open " + (dir / "missing"));
    // Both forms report the same error.
    EXPECT_EQ(ReadFileBytes(dir / "missing", kept).error().what, missing.error().what);
    EXPECT_EQ(kept.view(), "k");
}

// A 0755 driver folder, a private staging folder, and three staged files, each paired with its
// target in the driver folder.
class InstallFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(mkdir(driver.c_str(), 0755), 0);
        ASSERT_EQ(mkdir(staging.c_str(), 0700), 0);
        for (const char* name : {"a.txt", "b.mdt", "c.bin"}) {
            ASSERT_TRUE(WriteFileAtomic(staging + "/" + name, std::string("new ") + name));
            copies.push_back({staging + "/" + name, driver + "/" + name});
        }
    }

    ScratchFolder root;
    std::string driver = root / "driver";
    std::string staging = root / "tmp";
    std::vector<InstallCopy> copies;
};

TEST_F(InstallFilesTest, FlushesEachFileAndTheFolderOnceAndKeepsTheReplacedModes) {
    ASSERT_TRUE(WriteFileAtomic(driver + "/a.txt", "old a"));
    // A 0600 target's mode is expected to carry over to its replacement.
    ASSERT_EQ(chmod((driver + "/a.txt").c_str(), 0600), 0);
    ASSERT_TRUE(WriteFileAtomic(driver + "/b.mdt", "old b"));
    // A read-only target that MakeWritable is allowed to replace; the result is expected to be
    // 0644.
    ASSERT_EQ(chmod((driver + "/b.mdt").c_str(), 0444), 0);
    CallLog log;
    {
        const ScopedSystemCalls scope(Counting(log));
        ASSERT_TRUE(InstallFiles(copies, ReadOnlyTargets::MakeWritable));
    }
    // One flush per file and a single flush of the folder.
    EXPECT_EQ(log.fsyncs, 4) << "three files and one folder";
    EXPECT_EQ(log.renames, 3);
    EXPECT_EQ(Read(driver + "/a.txt"), "new a.txt");
    EXPECT_EQ(Read(driver + "/c.bin"), "new c.bin");
    EXPECT_EQ(ModeOf(driver + "/a.txt"), 0600u) << "the replaced file's mode";
    EXPECT_EQ(ModeOf(driver + "/b.mdt"), 0644u) << "read-only cleared for its owner";
    EXPECT_EQ(ModeOf(driver + "/c.bin"), 0644u) << "a new file";
    EXPECT_EQ(root.Names(driver), (Names{"a.txt", "b.mdt", "c.bin"}));
}

TEST_F(InstallFilesTest, ReplacesASymbolicLinkWithoutWritingThroughIt) {
    const std::string outside = root / "outside.txt";
    ASSERT_TRUE(WriteFileAtomic(outside, "not ours"));
    ASSERT_EQ(chmod(outside.c_str(), 0444), 0);
    // b.mdt is a link to a read-only file outside the driver folder.
    ASSERT_EQ(symlink(outside.c_str(), (driver + "/b.mdt").c_str()), 0);
    EXPECT_FALSE(IsReadOnly(driver + "/b.mdt")) << "a link is looked at, not followed";
    EXPECT_FALSE(SetReadOnly(driver + "/b.mdt", false)) << "nor does it change its target";
    // The link itself is replaced, so the outside file keeps its content and mode and b.mdt
    // becomes a regular file.
    ASSERT_TRUE(InstallFiles(copies, ReadOnlyTargets::MakeWritable));
    EXPECT_EQ(Read(driver + "/b.mdt"), "new b.mdt");
    EXPECT_EQ(Read(outside), "not ours");
    EXPECT_EQ(ModeOf(outside), 0444u);
    struct stat st {};
    ASSERT_EQ(lstat((driver + "/b.mdt").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

// A fault on the n-th call of one kind, while the copies are staged.
struct StagingFault {
    const char* name;
    int failingCall; // 1-based among the calls of its kind
    // inject gets a predicate that is true only on the failingCall-th call of that kind.
    std::function<void(SystemCalls&, std::function<bool()>)> inject;
};

class InstallStagingFaultTest : public InstallFilesTest,
                                public ::testing::WithParamInterface<StagingFault> {};

TEST_P(InstallStagingFaultTest, ReplacesNothingAndLeavesNoTemporaryFile) {
    ASSERT_TRUE(WriteFileAtomic(driver + "/a.txt", "old a"));
    ASSERT_TRUE(WriteFileAtomic(driver + "/b.mdt", "old b"));
    ASSERT_EQ(chmod((driver + "/b.mdt").c_str(), 0444), 0);
    ASSERT_TRUE(WriteFileAtomic(driver + "/c.bin", "old c"));
    // A relative link in the driver folder, which must survive unchanged.
    ASSERT_EQ(symlink("a.txt", (driver + "/link").c_str()), 0);
    const auto driverBefore = root.Names(driver);
    // Content and mode are recorded per name, so the check below compares both.
    std::map<std::string, std::string> driverState;
    for (const std::string& name : driverBefore)
        driverState[name] =
            Read(driver + "/" + name) + " " + std::to_string(ModeOf(driver + "/" + name));

    int calls = 0;
    const int failing = GetParam().failingCall;
    SystemCalls faulty;
    // The predicate bumps the counter on each call, so only the call that brings it to failing
    // fails.
    GetParam().inject(faulty, [&] { return ++calls == failing; });
    Status status;
    {
        const ScopedSystemCalls scope(faulty);
        status = InstallFiles(copies, ReadOnlyTargets::MakeWritable);
    }
    EXPECT_FALSE(status);
    EXPECT_NE(status.error().code, 0);
    EXPECT_EQ(root.Names(driver), driverBefore) << "no temporary file is left";
    for (const auto& [name, state] : driverState)
        EXPECT_EQ(Read(driver + "/" + name) + " " + std::to_string(ModeOf(driver + "/" + name)),
                  state)
            << name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, InstallStagingFaultTest,
    ::testing::Values(StagingFault{"DiskFullOnTheLastFile", 3,
                                   [](SystemCalls& calls, std::function<bool()> now) {
                                       calls.write = [now](int fd, const void* data,
                                                           size_t size) -> ssize_t {
                                           if (now()) {
                                               errno = ENOSPC;
                                               return -1;
                                           }
                                           return SystemCalls::Posix().write(fd, data, size);
                                       };
                                   }},
                      StagingFault{"FlushFailsOnTheSecondFile", 2,
                                   [](SystemCalls& calls, std::function<bool()> now) {
                                       calls.fsync = [now](int fd) {
                                           if (now()) {
                                               errno = EIO;
                                               return -1;
                                           }
                                           return SystemCalls::Posix().fsync(fd);
                                       };
                                   }},
                      StagingFault{"ModeCannotBeSet", 3,
                                   [](SystemCalls& calls, std::function<bool()> now) {
                                       calls.fchmod = [now](int fd, mode_t mode) {
                                           if (now()) {
                                               errno = EPERM;
                                               return -1;
                                           }
                                           return SystemCalls::Posix().fchmod(fd, mode);
                                       };
                                   }},
                      StagingFault{"NoRoomForTheLastTemporaryFile", 3,
                                   [](SystemCalls& calls, std::function<bool()> now) {
                                       calls.mkostemp = [now](char* pattern, int flags) {
                                           if (now()) {
                                               errno = ENOSPC;
                                               return -1;
                                           }
                                           return SystemCalls::Posix().mkostemp(pattern, flags);
                                       };
                                   }}),
    [](const auto& info) { return info.param.name; });

// The second rename fails after the first has already been made, so a.txt is new while b.mdt and
// c.bin stay old. No staged copy is left behind.
TEST_F(InstallFilesTest, AFailingRenameStopsThereAndRemovesTheStagedRest) {
    for (const char* name : {"a.txt", "b.mdt", "c.bin"})
        ASSERT_TRUE(WriteFileAtomic(driver + "/" + name, "old"));
    int renames = 0;
    SystemCalls faulty;
    faulty.rename = [&](const char* from, const char* to) {
        if (++renames == 2) {
            errno = EBUSY;
            return -1;
        }
        return SystemCalls::Posix().rename(from, to);
    };
    Status status;
    {
        const ScopedSystemCalls scope(faulty);
        status = InstallFiles(copies, ReadOnlyTargets::Refuse);
    }
    ASSERT_FALSE(status);
    EXPECT_EQ(status.error().code, EBUSY);
    // The error's text starts with "rename ".
    EXPECT_EQ(status.error().what.rfind("rename ", 0), 0u);
    EXPECT_EQ(Read(driver + "/a.txt"), "new a.txt");
    EXPECT_EQ(Read(driver + "/b.mdt"), "old");
    EXPECT_EQ(Read(driver + "/c.bin"), "old");
    EXPECT_EQ(root.Names(driver), (Names{"a.txt", "b.mdt", "c.bin"}));
}

TEST_F(InstallFilesTest, AFolderInATargetsPlaceFailsBeforeAnythingIsReplaced) {
    ASSERT_TRUE(WriteFileAtomic(driver + "/a.txt", "old"));
    // A folder where c.bin belongs is detected before any rename, so a.txt stays old and nothing
    // is added.
    ASSERT_EQ(mkdir((driver + "/c.bin").c_str(), 0755), 0);
    const Status status = InstallFiles(copies, ReadOnlyTargets::MakeWritable);
    EXPECT_FALSE(status);
    EXPECT_EQ(status.error().code, EISDIR);
    EXPECT_EQ(Read(driver + "/a.txt"), "old");
    EXPECT_EQ(root.Names(driver), (Names{"a.txt", "c.bin"}));
}

// A replaced file keeps its mode: a private file does not become readable by others.
TEST(WriteFileAtomicModeTest, KeepsTheModeOfTheFileItReplaces) {
    ScratchFolder dir;
    ASSERT_TRUE(WriteFileAtomic(dir / "private.txt", "old"));
    // The replacement must not come out wider than this private mode.
    ASSERT_EQ(chmod((dir / "private.txt").c_str(), 0600), 0);
    ASSERT_TRUE(WriteFileAtomic(dir / "private.txt", "new"));
    EXPECT_EQ(ModeOf(dir / "private.txt"), 0600u);
    EXPECT_EQ(Read(dir / "private.txt"), "new");
}

// Writes and copies made while ScopedScratchWrites lives skip every flush. Once it ends, a write
// flushes both the file and its folder.
TEST(ScratchWritesTest, SkipFlushesOnlyWhileInScope) {
    ScratchFolder dir;
    CallLog log;
    // Counting covers the whole test, so flushes both inside and after the scratch scope are seen.
    const ScopedSystemCalls scope(Counting(log));
    {
        const ScopedScratchWrites scratch;
        ASSERT_TRUE(WriteFileAtomic(dir / "source.txt", "scratch"));
        ASSERT_TRUE(CopyFileAtomic(dir / "source.txt", dir / "copy.txt"));
    }
    EXPECT_EQ(log.fsyncs, 0);
    ASSERT_TRUE(WriteFileAtomic(dir / "kept.txt", "durable"));
    EXPECT_EQ(log.fsyncs, 2) << "the file and its folder";
}

} // namespace
} // namespace qlx::platform
