// The install step of a publication: whole or not at all, at the least number of flushes,
// and keeping the installed files' modes. Faults are forced through the system-call table;
// the tools are real (small shell scripts) and run unaffected in their own processes.
#include "platform/Files.h"
#include "platform/SystemCalls.h"
#include "support/ScratchFolder.h"
#include "update/PublishDefinitions.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>
#include <set>
#include <sys/stat.h>

namespace qlx {
namespace {

using testing::ModeOf;
using testing::ReadText;
using testing::ScratchFolder;
using testing::WriteScript;
using testing::WriteText;

namespace fs = std::filesystem;
using platform::ScopedSystemCalls;
using platform::SystemCalls;

std::string Data(const std::string& name) {
    return testing::DataPath("driver/" + name);
}

const char* const kInstalled[] = {"qlx530eed.txt", "qlx530eed.mdt", "pdt3412.bin"};

class PublishInstallTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(programs);
        testing::MakePrivateFolder(temp); // private, or nothing runs
        fs::create_directories(destination);
        // The tools' outputs are read back before anything is installed: real ones.
        WriteScript(programs + "/qlx5sRpc", "cp \"" + Data("presets-qlx530e.mdt") + "\" \"$4\"\n");
        WriteScript(programs + "/qlx5sRcv",
                    "cp \"" + Data("presets-qlx530e-pdt.bin") + "\" \"$2\"\n");
        environment.programFolder = programs;
        environment.tempFolder = temp;
        environment.modelCode = "qlx530e";
        environment.header.bySeriesCode = "0x12";
        environment.header.byModelCode = "0x34";
    }

    // Writes the source as the programs' own writers do, through the platform.
    static SourceWriter Writer(const std::string& text) {
        return
            [text](const std::string& path) { return bool(platform::WriteFileAtomic(path, text)); };
    }

    std::string Destination(const std::string& name) const { return destination + "/" + name; }

    // Every entry of the destination folder with its bytes and mode, but for the publication's
    // own bookkeeping: the folder's lock file and the backup of the source it was about to
    // replace.
    std::map<std::string, std::string> DestinationState() const {
        std::map<std::string, std::string> state;
        for (const auto& entry : fs::directory_iterator(destination)) {
            const std::string name = entry.path().filename().string();
            if (name == ".qlx5srct.lock" || name == "qlx530eed.txt.bak") {
                continue;
            }
            const std::string path = entry.path().string();
            state[entry.path().filename().string()] =
                ReadText(path) + " mode " + std::to_string(ModeOf(path));
        }
        return state;
    }

    ScratchFolder root;
    std::string programs = root / "bin";
    std::string temp = root / "tmp/";
    std::string destination = root / "driver";
    PublishEnvironment environment;
};

TEST_F(PublishInstallTest, AddFlushesOnlyTheThreeInstalledFilesAndTheirFolder) {
    WriteText(Destination("qlx530eed.txt"), "old");
    fs::permissions(Destination("qlx530eed.txt"), fs::perms::owner_read | fs::perms::owner_write);
    int flushes = 0;
    SystemCalls counting;
    counting.fsync = [&](int fd) {
        ++flushes;
        return SystemCalls::Posix().fsync(fd);
    };
    PublishOutcome outcome;
    {
        const ScopedSystemCalls scope(counting);
        outcome = PublishDefinitions(environment, PublishVariant::Add, Writer("new"), destination);
    }
    ASSERT_TRUE(outcome.ok);
    EXPECT_EQ(flushes, 4) << "three installed files and one folder; none in the temporary folder";
    EXPECT_EQ(ReadText(Destination("qlx530eed.mdt")), ReadText(Data("presets-qlx530e.mdt")));
    EXPECT_EQ(ModeOf(Destination("qlx530eed.txt")), 0600u) << "keeps the replaced file's mode";
    EXPECT_EQ(ModeOf(Destination("pdt3412.bin")), 0644u);
}

// A link in the driver folder is replaced by the installed file; the file it pointed to,
// read-only and outside the folder, is neither written nor made writable.
TEST_F(PublishInstallTest, NeverFollowsALinkInTheDriverFolder) {
    const std::string outside = root / "outside.txt";
    WriteText(outside, "not ours");
    fs::permissions(outside, fs::perms::owner_read);
    fs::create_symlink(outside, Destination("qlx530eed.txt"));
    for (PublishVariant variant : {PublishVariant::Add, PublishVariant::Export}) {
        ASSERT_TRUE(PublishDefinitions(environment, variant, Writer("new"), destination).ok);
        EXPECT_EQ(ReadText(outside), "not ours");
        EXPECT_EQ(ModeOf(outside), 0400u);
        EXPECT_FALSE(fs::is_symlink(Destination("qlx530eed.txt")));
        EXPECT_EQ(ReadText(Destination("qlx530eed.txt")), "new");
        fs::remove(Destination("qlx530eed.txt"));
        fs::create_symlink(outside, Destination("qlx530eed.txt"));
    }
}

struct InstallFault {
    const char* name;
    PublishVariant variant;
    int errorCode;
    int failingFile; // which staged file of the destination fails (1-based)
    bool failFlush;  // the flush fails instead of a write
};

class PublishInstallFaultTest : public PublishInstallTest,
                                public ::testing::WithParamInterface<InstallFault> {};

// A full disk or a failing flush while the files are staged: the publication fails and the
// driver folder stays byte for byte (and mode for mode) as it was, read-only files included.
TEST_P(PublishInstallFaultTest, LeavesTheDriverFolderByteIdentical) {
    const InstallFault& fault = GetParam();
    for (const char* name : kInstalled) {
        WriteText(Destination(name), std::string("old ") + name);
    }
    fs::permissions(Destination("qlx530eed.mdt"), fs::perms::owner_read);
    const auto before = DestinationState();

    int staged = 0;
    int failingFd = -1;
    SystemCalls faulty;
    faulty.mkostemp = [&](char* pattern, int flags) {
        const int fd = SystemCalls::Posix().mkostemp(pattern, flags);
        if (fd >= 0 && std::string(pattern).rfind(destination + "/", 0) == 0 &&
            ++staged == fault.failingFile) {
            failingFd = fd;
        }
        return fd;
    };
    faulty.write = [&](int fd, const void* data, size_t size) -> ssize_t {
        if (!fault.failFlush && fd == failingFd) {
            errno = fault.errorCode;
            return -1;
        }
        return SystemCalls::Posix().write(fd, data, size);
    };
    faulty.fsync = [&](int fd) {
        if (fault.failFlush && fd == failingFd) {
            errno = fault.errorCode;
            return -1;
        }
        return SystemCalls::Posix().fsync(fd);
    };
    PublishOutcome outcome;
    {
        const ScopedSystemCalls scope(faulty);
        outcome = PublishDefinitions(environment, fault.variant, Writer("new"), destination);
    }
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(DestinationState(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PublishInstallFaultTest,
    ::testing::Values(
        InstallFault{"AddDiskFullOnPrinterFile", PublishVariant::Add, ENOSPC, 3, false},
        InstallFault{"AddFlushFailsOnTable", PublishVariant::Add, EIO, 2, true},
        InstallFault{"DeleteDiskFullOnTable", PublishVariant::Delete, ENOSPC, 2, false},
        InstallFault{"ImportDiskFullOnSource", PublishVariant::Import, ENOSPC, 1, false}),
    [](const auto& info) { return info.param.name; });

} // namespace
} // namespace qlx
