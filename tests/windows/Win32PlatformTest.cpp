// The win32 platform layer on a real Windows API (Wine in CI): processes started from an
// argument vector without a shell, atomic replacement and the read-only attribute, the
// folder and instance locks, the private temporary folder and the printers-file spooler.

#include "platform/Files.h"
#include "platform/FolderLock.h"
#include "platform/InstallLayout.h"
#include "platform/InstanceLock.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/ProgramStart.h"
#include "platform/Spooler.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>
#include <windows.h>

namespace qlx {
namespace {

using testing::ReadText;
using testing::ScratchFolder;
using testing::WriteText;

// Uses the folder named by QLX_BIN_DIR, or "bin" under the working directory when the variable is
// unset.
std::string BinDir() {
    const char* bin = std::getenv("QLX_BIN_DIR");
    return bin != nullptr ? bin : "bin";
}

std::string Echo() {
    return BinDir() + "/argv-echo.exe";
}

// The arguments argv-echo wrote.
std::vector<std::string> EchoedArguments(const std::string& file) {
    // Each record is "<length>:<text>\n", and the text is cut by its length, not by searching for
    // the newline, so arguments holding colons or quotes come back whole. For "5:plain\n0:\n" the
    // colon is at 1, "plain" is taken, at becomes 1+1+5+1 = 8; the next colon is at 9 and the
    // empty argument is read. Parsing stops at the first record without a colon.
    const std::string text = ReadText(file);
    std::vector<std::string> args;
    size_t at = 0;
    while (at < text.size()) {
        const size_t colon = text.find(':', at);
        if (colon == std::string::npos)
            break;
        const size_t length = std::stoul(text.substr(at, colon - at));
        args.push_back(text.substr(colon + 1, length));
        // Steps past the text and the newline argv-echo writes after it.
        at = colon + 1 + length + 1;
    }
    return args;
}

TEST(Win32ProcessTest, ArgumentsArriveAsTheVectorHeldThem) {
    ScratchFolder scratch;
    // Empty strings, embedded quotes, trailing and doubled backslashes before a quote, tabs and
    // shell characters must all come back unchanged, which holds only if the runner quotes each
    // element and starts no shell.
    const std::vector<std::string> args = {"plain",
                                           "two words",
                                           "",
                                           "quote\"inside",
                                           "trailing\\",
                                           "C:\\Program Files\\folder\\",
                                           "back\\\\\"quote",
                                           "tab\there",
                                           "& | > < ^ %PATH%",
                                           "\"\""};
    // argv-echo's own leading arguments: the output file, exit code 0 and a sleep of 0 ms; the
    // rest are echoed.
    std::vector<std::string> argv = {Echo(), scratch / "args", "0", "0"};
    argv.insert(argv.end(), args.begin(), args.end());
    const platform::ProcessResult result = platform::RunProcess(argv);
    ASSERT_TRUE(result.started);
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(EchoedArguments(scratch / "args"), args);
}

TEST(Win32ProcessTest, ExitCodeTimeLimitAndMissingProgram) {
    ScratchFolder scratch;
    // The child's exit code 7 must pass through unchanged, and a child that ends on its own is not
    // reported as timed out.
    const platform::ProcessResult exited = platform::RunProcess({Echo(), scratch / "a", "7", "0"});
    EXPECT_TRUE(exited.started);
    EXPECT_EQ(exited.exitCode, 7);
    EXPECT_FALSE(exited.timedOut);

    int calls = 0;
    // The child would sleep 20000 ms against a 300 ms limit, so the runner must end it; calls > 0
    // requires the callback to run at least once while the runner waits.
    const platform::ProcessResult killed = platform::RunProcess(
        {Echo(), scratch / "b", "0", "20000"}, [&] { ++calls; }, std::chrono::milliseconds(300));
    EXPECT_TRUE(killed.started);
    EXPECT_TRUE(killed.timedOut);
    EXPECT_GT(calls, 0);

    // A missing program and an empty argument vector both report that nothing started.
    EXPECT_FALSE(platform::RunProcess({scratch / "no-such-program.exe"}).started);
    EXPECT_FALSE(platform::RunProcess({}).started);
}

// The tool of a caller that dies is ended with it; a caller that waits sees it finish. The
// caller is started on its own (no job of ours around it), as the window is.
TEST(Win32ProcessTest, AToolEndsWithItsCaller) {
    ScratchFolder scratch;
    // StartProgram does not wait, so both callers run side by side. The dying caller ends after
    // 500 ms, before its tool's 1500 ms sleep ends, and the 4000 ms sleep below leaves room for
    // the waiting caller's tool to write its .done file.
    const auto runCaller = [&](const std::string& file, bool dies) {
        std::vector<std::string> argv = {BinDir() + "/tool-caller.exe"};
        if (dies)
            argv.insert(argv.end(), {"--die-after", "500"});
        argv.insert(argv.end(), {Echo(), file, "0", "1500"});
        return platform::StartProgram(argv);
    };
    ASSERT_TRUE(runCaller(scratch / "killed", true));
    ASSERT_TRUE(runCaller(scratch / "waited", false));
    Sleep(4000);
    // The first file proves the tool ran, so a missing .done file means it was ended rather than
    // never started.
    EXPECT_TRUE(platform::FileExists(scratch / "killed")) << "the tool never started";
    EXPECT_FALSE(platform::FileExists(scratch / "killed.done"));
    EXPECT_TRUE(platform::FileExists(scratch / "waited.done"));
}

TEST(Win32FilesTest, AtomicReplaceKeepsNoTemporaryAndRespectsReadOnly) {
    ScratchFolder scratch;
    const std::string target = scratch / "table.mdt";
    // The closing Names check shows that neither replacement leaves a temporary file beside the
    // target.
    ASSERT_TRUE(platform::WriteFileAtomic(target, "first"));
    ASSERT_TRUE(platform::WriteFileAtomic(target, "second"));
    EXPECT_EQ(ReadText(target), "second");

    ASSERT_TRUE(platform::SetReadOnly(target, true));
    EXPECT_TRUE(platform::IsReadOnly(target));
    std::string reason;
    // The overload with a reason explains the refusal, and the old content must survive it.
    EXPECT_FALSE(platform::WriteFileAtomic(target, "third", reason));
    EXPECT_EQ(reason, "the file is read-only");
    EXPECT_EQ(ReadText(target), "second");

    // A copy of a read-only file is read-only too; a read-only target refuses the copy.
    const std::string copy = scratch / "copy.mdt";
    ASSERT_TRUE(platform::CopyFileAtomic(target, copy));
    EXPECT_TRUE(platform::IsReadOnly(copy));
    // The copy made above is itself read-only, so copying onto it again is refused.
    EXPECT_FALSE(platform::CopyFileAtomic(target, copy));

    ASSERT_TRUE(platform::SetReadOnly(target, false));
    EXPECT_FALSE(platform::IsReadOnly(target));
    // A missing source fails with a reason mentioning that it cannot be read.
    EXPECT_TRUE(platform::CopyFileAtomic(scratch / "missing", target, reason) == false);
    EXPECT_NE(reason.find("cannot be read"), std::string::npos) << reason;
    // Deleting a file that is already gone still counts as success, so the second call is also
    // true.
    EXPECT_TRUE(platform::DeleteFileIfExists(copy));
    EXPECT_TRUE(platform::DeleteFileIfExists(copy));
    EXPECT_EQ(scratch.Names(), (std::set<std::string>{"table.mdt"}));
}

TEST(Win32FilesTest, InstallReplacesAllOrRefusesAReadOnlyTarget) {
    ScratchFolder scratch;
    WriteText(scratch / "a.new", "A2");
    WriteText(scratch / "b.new", "B2");
    WriteText(scratch / "a", "A1");
    WriteText(scratch / "b", "B1");
    ASSERT_TRUE(platform::SetReadOnly(scratch / "b", true));
    const std::vector<platform::InstallCopy> copies = {{scratch / "a.new", scratch / "a"},
                                                       {scratch / "b.new", scratch / "b"}};
    // With Refuse, the read-only b blocks the install and keeps its old content.
    EXPECT_FALSE(platform::InstallFiles(copies, platform::ReadOnlyTargets::Refuse));
    EXPECT_EQ(ReadText(scratch / "b"), "B1");
    // MakeWritable clears the read-only attribute on b before replacing it, which the check below
    // confirms.
    ASSERT_TRUE(platform::InstallFiles(copies, platform::ReadOnlyTargets::MakeWritable));
    EXPECT_EQ(ReadText(scratch / "a"), "A2");
    EXPECT_EQ(ReadText(scratch / "b"), "B2");
    EXPECT_FALSE(platform::IsReadOnly(scratch / "b"));
    // Installing copies the sources; the .new files remain.
    EXPECT_EQ(scratch.Names(), (std::set<std::string>{"a", "a.new", "b", "b.new"}));
}

TEST(Win32FilesTest, NamesAndProgramsAreFoundWithoutRegardToCase) {
    ScratchFolder scratch;
    WriteText(scratch / "QLX530Ead.mdt", "x");
    WriteText(scratch / "qlx5sRpc.exe", "x");
    // The lookup ignores case and returns the name as it is stored on disk.
    EXPECT_EQ(platform::FindNameIgnoringCase(scratch.path(), "qlx530ead.MDT"),
              scratch / "QLX530Ead.mdt");
    // A name without an extension matches the .exe, and a .so name matches the .dll of the same
    // stem; a name with a folder part matches nothing.
    EXPECT_EQ(platform::FindNameIgnoringCase(scratch.path(), "qlx5srpc"), scratch / "qlx5sRpc.exe");
    EXPECT_FALSE(platform::FindNameIgnoringCase(scratch.path(), "qlx5srcv"));
    WriteText(scratch / "qlx5sri6.dll", "x");
    EXPECT_EQ(platform::FindNameIgnoringCase(scratch.path(), "qlx5sri6.so"),
              scratch / "qlx5sri6.dll");
    EXPECT_FALSE(platform::FindNameIgnoringCase(scratch.path(), "x/qlx5srpc"));
}

TEST(Win32LockTest, FolderLockAndInstanceLockAreExclusive) {
    ScratchFolder scratch;
    std::string problem;
    // A second lock on the same folder, waiting 30 ms, must fail with a message naming another
    // program; after the first is released the folder can be locked again.
    auto first = platform::FolderLock::Acquire(scratch.path(), {}, {}, problem);
    ASSERT_NE(first, nullptr) << problem;
    EXPECT_EQ(
        platform::FolderLock::Acquire(scratch.path(), std::chrono::milliseconds(30), {}, problem),
        nullptr);
    EXPECT_NE(problem.find("Another program"), std::string::npos) << problem;
    first.reset();
    EXPECT_NE(platform::FolderLock::Acquire(scratch.path(), {}, {}, problem), nullptr);

    // The process id in the name keeps parallel test runs from sharing one lock.
    const std::string name = "mutex_test_" + std::to_string(GetCurrentProcessId());
    auto holder = platform::InstanceLock::TryAcquire(name);
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(platform::InstanceLock::TryAcquire(name), nullptr);
    int raised = 0;
    holder->SetRaiseHandler([&] { ++raised; });
    EXPECT_TRUE(platform::InstanceLock::AskHolderToRaise(name));
    // The raise request reaches the handler only when the holder polls, so it counts exactly one
    // call here.
    holder->PollRaiseRequests();
    EXPECT_EQ(raised, 1);
    holder.reset();
    // Once the holder is released no one answers a raise request, and the name can be taken again.
    EXPECT_FALSE(platform::InstanceLock::AskHolderToRaise(name));
    EXPECT_NE(platform::InstanceLock::TryAcquire(name), nullptr);
}

TEST(Win32PathsTest, PrivateTemporaryFolderAndProgramFolder) {
    // The private temporary folder must exist, be absolute and end with '/', and the problem check
    // must accept it.
    const std::string folder = platform::PrivateTempFolder();
    ASSERT_FALSE(folder.empty()) << platform::PrivateFolderProblem("");
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(platform::DirectoryExists(folder));
    EXPECT_EQ(platform::PrivateFolderProblem(folder), "");
    EXPECT_TRUE(platform::IsAbsolutePath(folder));

    std::string programFolder;
    ASSERT_TRUE(platform::GetModuleDirectory(programFolder));
    EXPECT_TRUE(platform::DirectoryExists(programFolder));
    // Drive paths and UNC paths both count as absolute; a bare relative name does not.
    EXPECT_TRUE(platform::IsAbsolutePath("C:\\x"));
    EXPECT_TRUE(platform::IsAbsolutePath("\\\\server\\share"));
    EXPECT_FALSE(platform::IsAbsolutePath("driver"));
    // The folder part keeps its trailing backslash.
    EXPECT_EQ(platform::FolderPartOf("C:\\a\\printers.ini"), "C:\\a\\");
}

TEST(Win32SpoolerTest, PrintersFileGivesPrintersPortsAndTheDriverDirectory) {
    ScratchFolder scratch;
    const std::string file = scratch / "printers.ini";
    // The printers file lists each printer as name=driver,port; the relative DriverDirectory is
    // resolved against the file's own folder, giving scratch/driver.
    WriteText(file, "[Spooler]\r\nDriverDirectory=driver\r\n[Printers]\r\n"
                    "Labels=Quellix LT-5300E,USB001\r\nDesk=Quellix LT-5200E,COM3\r\n");
    const auto spooler = platform::CreateFileSpooler(file);
    std::vector<platform::PrinterInfo> printers;
    ASSERT_TRUE(spooler->EnumPrinters(printers));
    ASSERT_EQ(printers.size(), 2u);
    EXPECT_EQ(printers[1].driverName, "Quellix LT-5200E");
    EXPECT_EQ(printers[1].portName, "COM3");
    // A port set through the spooler must be read back by GetPort.
    ASSERT_TRUE(spooler->SetPort("Labels", "USB002"));
    std::string port;
    ASSERT_TRUE(spooler->GetPort("Labels", port));
    EXPECT_EQ(port, "USB002");
    EXPECT_EQ(spooler->DriverDirectory(), scratch / "driver");

    // Without a printers file the system's spooler answers, and it has a driver directory.
    EXPECT_FALSE(platform::DefaultDriverDirectory().empty());
}

} // namespace
} // namespace qlx
