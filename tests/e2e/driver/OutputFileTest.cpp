// How the tools write their outputs: whole or not at all, never over a read-only file or a
// folder, and no temporary left behind either way.
#include "OutputFile.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;
using qlx::testing::ReadText;
using qlx::testing::ScratchFolder;
using qlx::testing::WriteText;

// The state of the target path before the write.
enum class Before { Missing, Writable, ReadOnly, Folder };

// written is both what WriteOutputFile must return and whether the new bytes must end up in the
// target.
struct OutputCase {
    const char* name;
    Before before;
    bool written;
};

class OutputFileTest : public ::testing::TestWithParam<OutputCase> {};

TEST_P(OutputFileTest, WritesWholeOrLeavesTheTargetAsItWas) {
    const OutputCase& c = GetParam();
    ScratchFolder folder;
    const std::string target = folder / "out.mdt";
    if (c.before == Before::Folder) {
        fs::create_directory(target);
    } else if (c.before != Before::Missing) {
        WriteText(target, "old");
        if (c.before == Before::ReadOnly) {
            fs::permissions(target, fs::perms::owner_read);
        }
    }

    // The explicit length of 9 keeps the embedded NUL; built from the literal alone, the string
    // would stop after "new".
    EXPECT_EQ(qlx::WriteOutputFile(target, std::string("new\0bytes", 9)), c.written);

    if (c.written) {
        EXPECT_EQ(ReadText(target), std::string("new\0bytes", 9));
    } else if (c.before == Before::Folder) {
        EXPECT_TRUE(fs::is_directory(target));
    } else {
        EXPECT_EQ(ReadText(target), "old");
    }
    // The folder must hold exactly the target afterwards, so no temporary file is left behind
    // whether the write succeeded or not.
    EXPECT_EQ(folder.Names(), std::set<std::string>{"out.mdt"});
}

INSTANTIATE_TEST_SUITE_P(Targets, OutputFileTest,
                         ::testing::Values(OutputCase{"Missing", Before::Missing, true},
                                           OutputCase{"Writable", Before::Writable, true},
                                           OutputCase{"ReadOnly", Before::ReadOnly, false},
                                           OutputCase{"Folder", Before::Folder, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// With the parent folder absent, the write fails and nothing is created, not even the folder.
TEST(OutputFileTest, AMissingFolderFailsWithoutATrace) {
    ScratchFolder folder;
    EXPECT_FALSE(qlx::WriteOutputFile(folder / "absent/out.mdt", "bytes"));
    EXPECT_TRUE(folder.Names().empty());
}

} // namespace
