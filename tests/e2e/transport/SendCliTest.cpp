/*
 * Runs the labelmedia send command as a separate process against printer simulators that listen at
 * files in a scratch folder, then checks its exit status, its output and what each simulator
 * logged. SetUp copies the demo driver folder in and writes a printers file whose Ports section
 * maps COM3 and USB001 to files in that folder. Send starts the binary through sh so that stdout
 * and stderr land in files, which it reads back once the process ends. Each test creates its
 * simulators before calling Send, because the command talks to whatever listens at those paths.
 * Both tests end by checking that the Serial line of the printers file is still there as written.
 */
#include "platform/Process.h"
#include "support/PrinterSimulator.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qlx {
namespace {

using testing::ReadText;
using testing::ScratchFolder;
using testing::WriteText;

using testing::PrinterSimulator;

// status stays -1 when the process never started, which keeps it apart from the 0, 1 and 2 that
// the command itself returns.
struct Outcome {
    int status = -1;
    std::string out;
    std::string err;
};

// The demo driver folder copied beside a printers file whose ports lead to the simulator.
class SendCliTest : public ::testing::Test {
protected:
    // The driver folder is copied in under the name that DriverDirectory=driver gives in the
    // printers file written next.
    void SetUp() override {
        std::filesystem::copy(std::string(std::getenv("QLX_DEMO_DIR")) + "/driver",
                              folder / "driver", std::filesystem::copy_options::recursive);
        WriteText(folder / "printers.ini", "[Spooler]\nDriverDirectory=driver\n[Printers]\n"
                                           "Serial=Quellix LT-5300E,COM3:\n"
                                           "Usb=Quellix LT-4100A,USB001\n"
                                           "Network=Quellix LT-5300E,IP_10.0.0.7\n"
                                           "[Ports]\nCOM3=com3\nUSB001=usb001\n");
    }

    // The sh script takes its first two arguments as the output paths, shifts them off and execs
    // the rest, so env runs labelmedia with QLX_PRINTERS and XDG_RUNTIME_DIR pointing into the
    // scratch folder. The literal "sh" fills $0. For example, Send({"--printer", "Serial"}) runs
    // labelmedia send --printer Serial.
    Outcome Send(const std::vector<std::string>& args) {
        std::vector<std::string> argv = {"/bin/sh",
                                         "-c",
                                         "o=$1; e=$2; shift 2; exec \"$@\" >\"$o\" 2>\"$e\"",
                                         "sh",
                                         folder / "stdout",
                                         folder / "stderr",
                                         "env",
                                         "QLX_PRINTERS=" + (folder / "printers.ini"),
                                         "XDG_RUNTIME_DIR=" + folder.path(),
                                         std::string(std::getenv("QLX_BIN_DIR")) + "/labelmedia",
                                         "send"};
        argv.insert(argv.end(), args.begin(), args.end());
        // The > redirections truncate both files, so the Outcome reflects this call only and
        // nothing from an earlier Send.
        const platform::ProcessResult result = platform::RunProcess(argv);
        return {result.started ? result.exitCode : -1, ReadText(folder / "stdout"),
                ReadText(folder / "stderr")};
    }

    ScratchFolder folder;
};

// The Serial printer's paper is chosen by its name and the Usb printer's by its index "#1". Each
// simulator logs one JSON line per definition it receives, and the two lines differ in series,
// model and paper number.
TEST_F(SendCliTest, SendsThePaperNamedOrNumberedToEitherPort) {
    PrinterSimulator serial("--serial", folder / "com3");
    PrinterSimulator usb("--usb", folder / "usb001");
    // Without both simulators, Send would fail for a reason that has nothing to do with the
    // command.
    ASSERT_TRUE(serial.Started() && usb.Started());
    const Outcome byName = Send({"--printer", "Serial", "--paper", "62mm Continuous"});
    EXPECT_EQ(byName.status, 0) << byName.err;
    EXPECT_NE(byName.out.find("the printer took the paper definition"), std::string::npos);
    const Outcome byIndex = Send({"--printer", "Usb", "--paper", "#1"});
    EXPECT_EQ(byIndex.status, 0) << byIndex.err;
    // The test waits until each simulator has logged a line before reading LogLines.
    ASSERT_TRUE(serial.WaitForLines(1) && usb.WaitForLines(1));
    EXPECT_EQ(serial.LogLines()[0],
              "{\"ok\":true,\"series\":\"35\",\"model\":\"44\",\"papers\":[257],\"bytes\":48}");
    EXPECT_EQ(usb.LogLines()[0],
              "{\"ok\":true,\"series\":\"34\",\"model\":\"41\",\"papers\":[258],\"bytes\":48}");
    // Sending must leave the printers file as it was, with Serial still on COM3:.
    EXPECT_NE(ReadText(folder / "printers.ini").find("Serial=Quellix LT-5300E,COM3:\n"),
              std::string::npos);
}

// The serial simulator is started with --stall, and no USB simulator is started, so nothing
// listens at usb001.
TEST_F(SendCliTest, FailuresExitOneWithTheReason) {
    PrinterSimulator serial("--serial", folder / "com3", {"--stall"});
    ASSERT_TRUE(serial.Started());
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* reason;
    };
    // A missing --paper is the only case that exits with 2. An unknown paper name and an index
    // past the end, such as "#999", give the same "has no paper" reason.
    const Case cases[] = {
        {{"--printer", "Serial", "--paper", "#0"}, 1, "did not take"},
        {{"--printer", "Usb", "--paper", "#0"}, 1, "did not take"}, // nobody at the FIFO
        {{"--printer", "Network", "--paper", "#0"}, 1, "neither a USB nor a serial port"},
        {{"--printer", "Serial", "--paper", "No such paper"}, 1, "has no paper"},
        {{"--printer", "Serial", "--paper", "#999"}, 1, "has no paper"},
        {{"--printer", "Nobody", "--paper", "#0"}, 1, "no printer named"},
        {{"--printer", "Serial"}, 2, "are required"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Send(c.args);
        // c.args.back() is streamed to show which case failed.
        EXPECT_EQ(outcome.status, c.status) << c.args.back();
        EXPECT_NE(outcome.err.find(c.reason), std::string::npos) << outcome.err;
    }
    serial.Stop();
    // None of the cases may leave bytes recorded at the stalled serial simulator.
    EXPECT_EQ(serial.Raw(), "");
    EXPECT_NE(ReadText(folder / "printers.ini").find("Serial=Quellix LT-5300E,COM3:\n"),
              std::string::npos);
}

} // namespace
} // namespace qlx
