/*
 * Tests StartProgram, which launches a program from an argument vector and returns without waiting
 * for it to end. It reports false for an empty vector, a missing file or a file that is not
 * executable.
 */
#include "platform/ProgramStart.h"
#include "support/ScopedEnv.h"
#include "support/ScratchFolder.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

namespace qlx::platform {
namespace {

TEST(StartProgramTest, StartsAProgramThatOutlivesTheCall) {
    testing::ScratchFolder dir;
    // The program waits for the file "go", so it is still running when the call returns.
    const std::string script =
        "while [ ! -f \"$1/go\" ]; do sleep 0.01; done; echo \"$2\" > \"$1/out\"";
    ASSERT_TRUE(StartProgram({"/bin/sh", "-c", script, "sh", dir.path(), "a b"}));
    // The program cannot write "out" before "go" exists, so the call returned while it was still
    // running.
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
    { std::ofstream(dir / "go"); }
    for (int i = 0; i < 500 && !std::filesystem::exists(dir / "out"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The redirection creates "out" before echo writes to it, so this pause lets the line arrive.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::ifstream in(dir / "out");
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "a b") << "arguments are passed as they are";
}

TEST(StartProgramTest, ProgramsThatCannotStartAreReported) {
    EXPECT_FALSE(StartProgram({}));
    EXPECT_FALSE(StartProgram({"/nonexistent/qlx5srct", "Demo"}));
    EXPECT_FALSE(StartProgram({"/etc/hostname"})) << "not executable";
}

} // namespace
} // namespace qlx::platform
