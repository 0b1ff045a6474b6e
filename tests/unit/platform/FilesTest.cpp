/*
 * Exercises the platform file helpers on scratch folders: atomic write and copy, the read-only
 * flag, existence and deletion queries, case-insensitive name lookup, and finishing an install
 * interrupted mid-publication. Failure cases check the return value and that the target and the
 * folder listing are unchanged, so no temporary file is left behind. Reason strings are compared
 * word for word because they go into user messages. Permission checks run in a child with dropped
 * ids when the suite runs as root.
 */
#include "platform/Files.h"
#include "support/ScopedEnv.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qlx::platform {
namespace {

using testing::ModeOf;
using testing::ScratchFolder;
using Names = std::set<std::string>;

// An unreadable file fails the test and gives an empty string, since ReadFileBytes leaves its
// buffer alone on failure.
std::string Read(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(path, bytes)) << path;
    return bytes;
}

// Binary bytes, NULs and CR LF included, longer than one copy buffer.
std::string SampleBytes() {
    std::string bytes;
    for (int i = 0; i < 200000; ++i)
        bytes.push_back(static_cast<char>(i * 7 % 256));
    return bytes;
}

TEST(WriteFileAtomicTest, CreatesAndReplacesWithoutLeavingTemporaryFiles) {
    ScratchFolder dir;
    const std::string target = dir / "QLX530Eed.txt";
    const std::string bytes = SampleBytes();
    ASSERT_TRUE(WriteFileAtomic(target, bytes));
    EXPECT_EQ(Read(target), bytes);
    // A newly created file must get mode 0644.
    EXPECT_EQ(ModeOf(target), 0644u);

    ASSERT_TRUE(WriteFileAtomic(target, "[Version]\r\n"));
    EXPECT_EQ(Read(target), "[Version]\r\n");
    ASSERT_TRUE(WriteFileAtomic(target, ""));
    EXPECT_EQ(Read(target), "");
    // Only the target remains, so no temporary file was left by any of the three writes.
    EXPECT_EQ(dir.Names(), Names{"QLX530Eed.txt"});
}

TEST(WriteFileAtomicTest, RefusesReadOnlyTargetAndLeavesItUntouched) {
    ScratchFolder dir;
    const std::string target = dir / "preset.txt";
    ASSERT_TRUE(WriteFileAtomic(target, "old"));
    ASSERT_TRUE(SetReadOnly(target, true));
    // Renaming over a file needs only folder write permission, so the refusal has to come from the
    // target's own mode; content and read-only state must both survive.
    EXPECT_FALSE(WriteFileAtomic(target, "new"));
    EXPECT_EQ(Read(target), "old");
    EXPECT_TRUE(IsReadOnly(target));
    EXPECT_EQ(dir.Names(), Names{"preset.txt"});

    ASSERT_TRUE(SetReadOnly(target, false));
    EXPECT_TRUE(WriteFileAtomic(target, "new"));
    EXPECT_EQ(Read(target), "new");
}

TEST(WriteFileAtomicTest, FailsWhereTheFileCannotBeWritten) {
    ScratchFolder dir;
    // The parent folder does not exist.
    EXPECT_FALSE(WriteFileAtomic(dir / "missing/file.txt", "x"));
    ASSERT_EQ(mkdir((dir / "folder").c_str(), 0700), 0);
    EXPECT_FALSE(WriteFileAtomic(dir / "folder", "x")) << "a folder is not replaced";
    // The refused write left nothing inside the folder.
    EXPECT_EQ(dir.Names(dir / "folder"), Names{});
    EXPECT_EQ(dir.Names(), Names{"folder"});
}

// Root writes anywhere, so as root the write is tried by a child that gave up its rights.
bool WriteAsUnprivilegedUser(const std::string& path) {
    if (geteuid() != 0)
        return WriteFileAtomic(path, "x");
    // The child signals its outcome by exit code: 2 if the ids could not be changed, 1 if the
    // write succeeded, 0 if it was refused.
    const pid_t pid = fork();
    if (pid == 0) {
        // The group must change first, because after setuid the process may no longer change its
        // group.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(2);
        _exit(WriteFileAtomic(path, "x") ? 1 : 0);
    }
    int status = 0;
    EXPECT_EQ(waitpid(pid, &status, 0), pid);
    // Exit code 2 means the child still had its rights, which would make the result meaningless.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2) << "could not drop rights";
    return WIFEXITED(status) && WEXITSTATUS(status) == 1;
}

TEST(WriteFileAtomicTest, FailsInAFolderWithoutWritePermission) {
    ScratchFolder dir;
    // Lets the unprivileged child enter the scratch folder.
    ASSERT_EQ(chmod(dir.path().c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir / "locked").c_str(), 0555), 0);
    // mkdir's mode is reduced by the umask, so chmod sets the exact bits; 594 does the same for
    // 0777.
    ASSERT_EQ(chmod((dir / "locked").c_str(), 0555), 0);
    EXPECT_FALSE(WriteAsUnprivilegedUser(dir / "locked/file.txt"));
    // The failed write must not leave a temporary file in the locked folder.
    EXPECT_EQ(dir.Names(dir / "locked"), Names{});
    ASSERT_EQ(mkdir((dir / "open").c_str(), 0777), 0);
    ASSERT_EQ(chmod((dir / "open").c_str(), 0777), 0);
    EXPECT_TRUE(WriteAsUnprivilegedUser(dir / "open/file.txt")) << "the same user can write here";
}

TEST(CopyFileAtomicTest, CopiesBytesAndPermissions) {
    ScratchFolder dir;
    const std::string bytes = SampleBytes();
    ASSERT_TRUE(WriteFileAtomic(dir / "source.mdt", bytes));
    // The copy must carry this 0600 onto a target that had another mode.
    ASSERT_EQ(chmod((dir / "source.mdt").c_str(), 0600), 0);
    ASSERT_TRUE(WriteFileAtomic(dir / "target.mdt", "stale"));

    ASSERT_TRUE(CopyFileAtomic(dir / "source.mdt", dir / "target.mdt"));
    EXPECT_EQ(Read(dir / "target.mdt"), bytes);
    EXPECT_EQ(ModeOf(dir / "target.mdt"), 0600u);

    // As the system's own copy does, a read-only source gives a read-only copy.
    ASSERT_TRUE(SetReadOnly(dir / "source.mdt", true));
    ASSERT_TRUE(CopyFileAtomic(dir / "source.mdt", dir / "fresh.mdt"));
    EXPECT_TRUE(IsReadOnly(dir / "fresh.mdt"));
    EXPECT_EQ(dir.Names(), (Names{"fresh.mdt", "source.mdt", "target.mdt"}));
}

TEST(CopyFileAtomicTest, FailuresLeaveTheTargetAsItWas) {
    ScratchFolder dir;
    ASSERT_TRUE(WriteFileAtomic(dir / "source.bin", "new"));
    ASSERT_TRUE(WriteFileAtomic(dir / "installed.bin", "old"));
    ASSERT_TRUE(SetReadOnly(dir / "installed.bin", true));

    // A read-only target is refused, as with WriteFileAtomic.
    EXPECT_FALSE(CopyFileAtomic(dir / "source.bin", dir / "installed.bin"));
    EXPECT_EQ(Read(dir / "installed.bin"), "old");
    EXPECT_FALSE(CopyFileAtomic(dir / "missing.bin", dir / "other.bin"));
    EXPECT_FALSE(CopyFileAtomic(dir.path(), dir / "other.bin")) << "a folder is no source";
    EXPECT_FALSE(CopyFileAtomic(dir / "source.bin", dir / "missing/x.bin"));
    EXPECT_EQ(dir.Names(), (Names{"installed.bin", "source.bin"}));
}

// The reason a failed write or copy gives goes into the user's message, so it must say what
// stood in the way.
TEST(CopyFileAtomicTest, FailuresSayWhy) {
    ScratchFolder dir;
    ASSERT_TRUE(WriteFileAtomic(dir / "source.bin", "new"));
    ASSERT_TRUE(WriteFileAtomic(dir / "installed.bin", "old"));
    ASSERT_TRUE(SetReadOnly(dir / "installed.bin", true));
    ASSERT_EQ(mkdir((dir / "folder").c_str(), 0700), 0);
    // System errors appear as their standard message text; the other reasons are fixed wording,
    // some naming the path.
    const struct {
        std::string from;
        std::string to;
        std::string reason;
    } cases[] = {
        {dir / "source.bin", dir / "installed.bin", "the file is read-only"},
        {dir / "source.bin", dir / "folder", "a folder of that name is in the way"},
        {dir / "source.bin", dir / "missing/x.bin", "No such file or directory"},
        {dir / "missing.bin", dir / "x.bin",
         "the file to copy (" + (dir / "missing.bin") +
             ") cannot be read: No such file or directory"},
        {dir / "folder", dir / "x.bin",
         "the file to copy (" + (dir / "folder") + ") is not a plain file"},
    };
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_FALSE(CopyFileAtomic(c.from, c.to, reason)) << c.to;
        EXPECT_EQ(reason, c.reason) << c.to;
        reason.clear();
        // WriteFileAtomic has no source, so only the cases whose trouble lies at the target apply,
        // and they must give the same reason.
        if (c.from == dir / "source.bin") {
            EXPECT_FALSE(WriteFileAtomic(c.to, "x", reason));
            EXPECT_EQ(reason, c.reason) << c.to;
        }
    }
    std::string untouched = "kept";
    // Success must leave the reason string as it was, not clear it.
    EXPECT_TRUE(WriteFileAtomic(dir / "fine.bin", "x", untouched));
    EXPECT_EQ(untouched, "kept");
    EXPECT_EQ(Read(dir / "installed.bin"), "old");
}

TEST(ReadOnlyTest, ClearsEveryWriteBitAndRestoresTheOwners) {
    ScratchFolder dir;
    const std::string file = dir / "f.txt";
    ASSERT_TRUE(WriteFileAtomic(file, "x"));
    ASSERT_EQ(chmod(file.c_str(), 0666), 0);
    EXPECT_FALSE(IsReadOnly(file));
    ASSERT_TRUE(SetReadOnly(file, true));
    // 0666 loses every write bit and becomes 0444; clearing the flag restores only the owner's,
    // giving 0644.
    EXPECT_EQ(ModeOf(file), 0444u);
    EXPECT_TRUE(IsReadOnly(file));
    ASSERT_TRUE(SetReadOnly(file, false));
    EXPECT_EQ(ModeOf(file), 0644u);

    // A missing file is not read-only, and its flag cannot be set.
    EXPECT_FALSE(IsReadOnly(dir / "missing"));
    EXPECT_FALSE(SetReadOnly(dir / "missing", false));
}

TEST(FileQueriesTest, ExistenceReadingAndDeletion) {
    ScratchFolder dir;
    ASSERT_TRUE(WriteFileAtomic(dir / "f.txt", "abc"));
    EXPECT_TRUE(FileExists(dir / "f.txt"));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_TRUE(DirectoryExists(dir.path()));
    EXPECT_FALSE(DirectoryExists(dir / "f.txt"));

    std::string bytes = "kept";
    EXPECT_FALSE(ReadFileBytes(dir / "missing", bytes));
    EXPECT_EQ(bytes, "kept");

    EXPECT_TRUE(DeleteFileIfExists(dir / "f.txt"));
    EXPECT_FALSE(FileExists(dir / "f.txt"));
    // Deleting a file that is already gone still counts as success.
    EXPECT_TRUE(DeleteFileIfExists(dir / "f.txt"));
    EXPECT_FALSE(DeleteFileIfExists(dir.path())) << "folders are not deleted";
}

// A null `found` means the lookup must find nothing.
struct CaseLookup {
    const char* asked;
    const char* found; // nullptr: nothing
};

class FindNameIgnoringCaseTest : public ::testing::TestWithParam<CaseLookup> {};

TEST_P(FindNameIgnoringCaseTest, ExactNameWinsElseSmallestCaseInsensitiveMatch) {
    ScratchFolder dir;
    // The first two names differ only in case. "qlx530ead.mdt" matches both, and the expected pick
    // "QLX530Ead.mdt" is the smaller because upper-case letters have lower byte values.
    for (const char* name : {"QLX530Ead.mdt", "qlx530ead.MDT", "qlx5sRpc", "Other.txt"})
        ASSERT_TRUE(WriteFileAtomic(dir / name, name));
    const std::optional<std::string> found = FindNameIgnoringCase(dir.path(), GetParam().asked);
    if (GetParam().found == nullptr) {
        // gtest evaluates a streamed message only on failure, so *found is read only when a value
        // is present.
        EXPECT_FALSE(found.has_value()) << *found;
    } else {
        ASSERT_TRUE(found.has_value());
        EXPECT_EQ(*found, dir / GetParam().found);
        // A folder given with its trailing '/' gives the same path.
        EXPECT_EQ(FindNameIgnoringCase(dir.path() + "/", GetParam().asked), found);
    }
}

// "Other.tx" shows that a prefix of a name does not match, and an empty name matches nothing.
INSTANTIATE_TEST_SUITE_P(Table, FindNameIgnoringCaseTest,
                         ::testing::Values(CaseLookup{"qlx530ead.MDT", "qlx530ead.MDT"},
                                           CaseLookup{"QLX530Ead.mdt", "QLX530Ead.mdt"},
                                           CaseLookup{"qlx530ead.mdt", "QLX530Ead.mdt"},
                                           CaseLookup{"qlx5srpc", "qlx5sRpc"},
                                           CaseLookup{"QLX5SRPC", "qlx5sRpc"},
                                           CaseLookup{"qlx5srcv", nullptr},
                                           CaseLookup{"Other.tx", nullptr},
                                           CaseLookup{"", nullptr}));

TEST(FindNameIgnoringCaseTest, MissingFolderFindsNothing) {
    ScratchFolder dir;
    EXPECT_FALSE(FindNameIgnoringCase(dir / "missing", "x").has_value());
}

} // namespace
} // namespace qlx::platform

namespace qlx::platform {
namespace {

// A publication killed between its renames is finished from its journal; a journal cut short
// was written before any rename and finishes nothing; paths outside the folder are ignored.
TEST(FinishInterruptedInstallTest, RollsForwardOnlyACompleteJournal) {
    // The complete and cut-short journals run in turn in the same folder, each starting from the
    // same files.
    testing::ScratchFolder dir;
    for (const bool complete : {true, false}) {
        testing::WriteText(dir / "a.txt", "old a");
        testing::WriteText(dir / "b.mdt", "new b"); // renamed before the kill
        testing::WriteText(dir / ".a.txt.tmp123456", "new a");
        testing::WriteText(dir / "outside", "not ours");
        // Each journal line is a temporary path, a tab and the final path, and a last "end" line
        // marks the journal complete. b.mdt's temporary file no longer exists, and "outside"
        // targets a path beyond the folder.
        std::string journal = (dir / ".b.mdt.tmp654321") + "\t" + (dir / "b.mdt") + "\n" +
                              (dir / ".a.txt.tmp123456") + "\t" + (dir / "a.txt") + "\n" +
                              (dir / "outside") + "\t/tmp/elsewhere\n";
        if (complete) {
            journal += "end\n";
        }
        testing::WriteText(dir / kInstallJournalName, journal);
        // Only a.txt's pending rename can be carried out, so a complete journal gives 1 and a
        // cut-short one gives 0.
        EXPECT_EQ(FinishInterruptedInstall(dir.path()), complete ? 1 : 0);
        EXPECT_EQ(testing::ReadText(dir / "a.txt"), complete ? "new a" : "old a");
        EXPECT_EQ(testing::ReadText(dir / "b.mdt"), "new b");
        EXPECT_EQ(testing::ReadText(dir / "outside"), "not ours");
        // The journal is removed in both cases.
        EXPECT_FALSE(FileExists(dir / kInstallJournalName));
        // Clears the temporary file the cut-short round leaves behind; after the complete round it
        // has already been renamed away.
        std::remove((dir / ".a.txt.tmp123456").c_str());
    }
    // With no journal present there is nothing to finish.
    EXPECT_EQ(FinishInterruptedInstall(dir.path()), 0) << "no journal, nothing to do";
}

} // namespace
} // namespace qlx::platform
