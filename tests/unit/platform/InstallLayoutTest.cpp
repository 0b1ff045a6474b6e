#include "platform/InstallLayout.h"
#include "support/ScopedEnv.h"
#include "support/ScratchFolder.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace qlx::platform {
namespace {

using testing::ScopedEnv;
using testing::ScratchFolder;

// Installed, the helpers sit in <prefix>/lib/qlx5srct beside bin/; in the build tree they sit
// beside the programs, and a prefix without the helper folder is a build tree.
TEST(HelperFolderTest, InstalledBesideBinElseTheProgramFolder) {
    ScratchFolder root;
    std::filesystem::create_directories(root / "usr/bin");
    std::filesystem::create_directories(root / "build/bin");
    EXPECT_EQ(HelperFolderFor(root / "build/bin"), root / "build/bin");
    std::filesystem::create_directories(root / "usr/lib/qlx5srct");
    EXPECT_EQ(HelperFolderFor(root / "usr/bin"), root / "usr/lib/qlx5srct");
    EXPECT_EQ(HelperFolderFor(""), "");
    EXPECT_STREQ(InstalledHelperSubfolder(), "lib/qlx5srct");
}

TEST(HelperFolderTest, TheTestsOwnFolderIsABuildTree) {
    // The tests run from build/tests; build/lib/qlx5srct does not exist.
    const std::string folder = HelperFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.substr(folder.rfind('/')), "/tests");
}

TEST(DefaultDriverDirectoryTest, EnvironmentElseTheInstalledDefault) {
    {
        ScopedEnv env("QLX_DRIVER_DIR", std::nullopt);
        EXPECT_EQ(DefaultDriverDirectory(), "/var/lib/qlx5srct/driver");
        EXPECT_STREQ(InstalledDriverDirectory(), "/var/lib/qlx5srct/driver");
    }
    {
        ScopedEnv env("QLX_DRIVER_DIR", "");
        EXPECT_EQ(DefaultDriverDirectory(), "/var/lib/qlx5srct/driver") << "empty counts as unset";
    }
    ScopedEnv env("QLX_DRIVER_DIR", "/srv/labels/driver//");
    EXPECT_EQ(DefaultDriverDirectory(), "/srv/labels/driver");
}

} // namespace
} // namespace qlx::platform
