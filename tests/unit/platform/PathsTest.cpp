/*
 * Tests the path helpers. They cut a program path at its last separator in both Windows and POSIX
 * forms, and find the folder of the running executable. They choose a per-user temporary folder
 * that no other user can reach, and pick the documents folder under HOME. Tests that change the
 * umask restore it right after the call they measure.
 */
#include "platform/Paths.h"
#include "support/ScopedEnv.h"
#include "support/ScratchFolder.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qlx::platform {
namespace {

using testing::ModeOf;
using testing::ScopedEnv;
using testing::ScratchFolder;

// One table row: a program path and the folder expected from it.
struct CutCase {
    const char* path;
    const char* directory;
};

class CutAtLastSeparatorTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutAtLastSeparatorTest, CutsBeforeTheLastSeparator) {
    EXPECT_EQ(CutAtLastSeparator(GetParam().path), GetParam().directory);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CutAtLastSeparatorTest,
    ::testing::Values(CutCase{"C:\\Program Files\\Quellix\\qlx5srct.exe",
                              "C:\\Program Files\\Quellix"},
                      CutCase{"C:\\qlx5srct.exe", "C:"}, CutCase{"C:qlx5srct.exe", "C"},
                      CutCase{"\\\\server\\share\\qlx5srct.exe", "\\\\server\\share"},
                      CutCase{"C:/mixed\\dir/prog.exe", "C:/mixed\\dir"},
                      CutCase{"/usr/lib/qlx/qlx5srct", "/usr/lib/qlx"}, CutCase{"/qlx5srct", ""},
                      CutCase{"dir/", "dir"}, CutCase{"qlx5srct", "qlx5srct"}, CutCase{"", ""}));

TEST(GetModuleDirectoryTest, IsTheFolderHoldingThisProgram) {
    // A value left untouched by the call would fail the stat below.
    std::string directory = "unchanged";
    ASSERT_TRUE(GetModuleDirectory(directory));
    ASSERT_FALSE(directory.empty());
    // No trailing separator, so appending "/name" forms a path.
    EXPECT_NE(directory.back(), '/');
    struct stat self {};
    struct stat beside {};
    // Identity is compared by inode and device, so any spelling of the path to this binary
    // matches; the binary is expected to be named platform_test.
    ASSERT_EQ(stat("/proc/self/exe", &self), 0);
    ASSERT_EQ(stat((directory + "/platform_test").c_str(), &beside), 0);
    EXPECT_EQ(self.st_ino, beside.st_ino);
    EXPECT_EQ(self.st_dev, beside.st_dev);
}

TEST(PrivateTempFolderTest, RuntimeFolderGetsAPrivateSubfolder) {
    ScratchFolder runtime;
    // The variable ends in '/', yet the result has one slash before qlx5srct.
    ScopedEnv xdg("XDG_RUNTIME_DIR", runtime.path() + "/");
    // Under umask 0 nothing narrows a new folder, so the expected 0700 shows the folder is not
    // made any wider.
    const mode_t oldMask = umask(0); // a permissive umask must not widen the folder
    const std::string folder = PrivateTempFolder();
    umask(oldMask);
    EXPECT_EQ(folder, runtime.path() + "/qlx5srct/");
    EXPECT_EQ(ModeOf(folder), 0700u);
    EXPECT_EQ(PrivateTempFolder(), folder); // the second call accepts what the first made
}

TEST(PrivateTempFolderTest, FallsBackToAPerUserFolderUnderTmpdir) {
    ScratchFolder tmp;
    // This names a folder that does not exist, which is expected to send the choice to TMPDIR.
    ScopedEnv xdg("XDG_RUNTIME_DIR", tmp / "missing");
    ScopedEnv tmpdir("TMPDIR", tmp.path());
    // umask 0777 would strip every bit from a new folder, and the expected 0700 shows the owner's
    // bits are still set.
    const mode_t oldMask = umask(0777); // even one that takes the owner's bits
    const std::string folder = PrivateTempFolder();
    umask(oldMask);
    // The fallback is named after the effective user id.
    EXPECT_EQ(folder, tmp / ("qlx5srct-" + std::to_string(geteuid())) + "/");
    EXPECT_EQ(ModeOf(folder), 0700u);
}

// Another user could read or replace the tools' files in any of these, so none is used.
TEST(PrivateTempFolderTest, RefusesAFallbackFolderOthersCouldReach) {
    ScratchFolder tmp;
    ScopedEnv xdg("XDG_RUNTIME_DIR", std::nullopt);
    ScopedEnv tmpdir("TMPDIR", tmp.path());
    const std::string folder = tmp / ("qlx5srct-" + std::to_string(geteuid()));

    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    // mkdir's mode passes through the umask, so chmod sets exactly 0755.
    ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
    EXPECT_EQ(PrivateTempFolder(), "") << "open to others";
    // A refused folder is left as found, not repaired.
    EXPECT_EQ(ModeOf(folder), 0755u) << "left as found";
    ASSERT_EQ(rmdir(folder.c_str()), 0);

    const std::string elsewhere = tmp / "elsewhere";
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
    // A link is refused even when it points at a private folder.
    ASSERT_EQ(symlink(elsewhere.c_str(), folder.c_str()), 0);
    EXPECT_EQ(PrivateTempFolder(), "") << "symbolic link";
    ASSERT_EQ(unlink(folder.c_str()), 0);

    std::FILE* file = std::fopen(folder.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_EQ(PrivateTempFolder(), "") << "a file in the folder's place";
    ASSERT_EQ(unlink(folder.c_str()), 0);

    if (geteuid() == 0) { // only root can hand a folder to someone else
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
        // Handing the folder to a different user and group makes it someone else's folder.
        ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
        EXPECT_EQ(PrivateTempFolder(), "") << "belongs to another user";
    }
}

TEST(DocumentsFolderTest, PrefersDocumentsUnderHome) {
    ScratchFolder home;
    ScopedEnv env("HOME", home.path());
    // With no Documents subfolder, HOME itself is the answer.
    EXPECT_EQ(DocumentsFolder(), home.path());
    ASSERT_EQ(mkdir((home / "Documents").c_str(), 0700), 0);
    EXPECT_EQ(DocumentsFolder(), home / "Documents");
}

} // namespace
} // namespace qlx::platform
