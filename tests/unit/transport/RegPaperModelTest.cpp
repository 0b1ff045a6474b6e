/*
 * Tests for sending a printer file to a queue's port with RegPaperModel. The fixture copies a
 * preset file into the scratch folder. Model builds a RegPaperModel for a given printer and paper
 * from that copy. Send checks the port kind first, then reads the file, then writes the opening
 * command, the body and the closing command. It calls afterWrite with the step and its success
 * after each write. Each test checks the Outcome, the one message shown and its icon, and that the
 * queue's port is back to its old value afterwards.
 */
#include "TransportFixture.h"

#include "platform/DeviceIo.h"
#include "transport/RegPaperModel.h"

#include <fstream>

namespace qlx {
namespace {

using testing::ReadText;
using testing::WriteText;

using testing::Framed;
using testing::PrinterSimulator;
using Outcome = RegPaperModel::Outcome;
using Step = RegPaperModel::Step;

class RegPaperModelTest : public testing::TransportFixture {
protected:
    // Every test starts from the same preset bytes, kept in body to compare with what the printer
    // receives.
    void SetUp() override {
        TransportFixture::SetUp();
        std::ifstream in(std::string(std::getenv("QLX_TEST_DATA")) +
                             "/driver/presets-qlx530e-pdt.bin",
                         std::ios::binary);
        body = std::string(std::istreambuf_iterator<char>(in), {});
        WriteText(folder / "pdt4435.bin", body);
    }

    RegPaperModel Model(const std::string& printer) {
        RegPaperModel model(strings, sink, *spooler);
        model.SetPrinterName(printer);
        model.SetPaperName("Bar 62x29");
        model.SetFilePath(folder / "pdt4435.bin");
        return model;
    }
    // Turns each shown message into its text with its icon as " (error)" or " (information)", so
    // one comparison checks both.
    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        for (const auto& [icon, text] : sink.shown) {
            texts.push_back(text + (icon == MessageIcon::Error ? " (error)" : " (information)"));
        }
        return texts;
    }

    testing::TestStrings strings;
    testing::RecordingSink sink;
    std::string body;
};

// The port check runs before the file is read: a missing file gives only message 2300, not 2230.
// The printers file stays unchanged, so the port is never switched.
TEST_F(RegPaperModelTest, UnsupportedPortStopsBeforeTheFileAndThePort) {
    const std::string before = ReadText(folder / "printers.ini");
    for (const char* printer : {"Network printer", "Lower usb", "Nobody"}) {
        sink.shown.clear();
        RegPaperModel model = Model(printer);
        model.SetFilePath(folder / "missing.bin"); // 2300 comes first: the file is not looked at
        EXPECT_EQ(model.Send(), Outcome::UnsupportedPort) << printer;
        EXPECT_EQ(Shown(), std::vector<std::string>{"string 2300 (error)"});
    }
    EXPECT_EQ(ReadText(folder / "printers.ini"), before);
}

// A file that cannot be read gives FileUnreadable and message 2230. The port keeps "COM3:", and
// the line receives nothing.
TEST_F(RegPaperModelTest, UnreadableFileSendsNothing) {
    PrinterSimulator printerSim("--serial", folder / "com3");
    ASSERT_TRUE(printerSim.Started());
    RegPaperModel model = Model("Serial printer");
    model.SetFilePath(folder / "missing.bin");
    EXPECT_EQ(model.Send(), Outcome::FileUnreadable);
    EXPECT_EQ(Shown(), std::vector<std::string>{"string 2230 (error)"});
    EXPECT_EQ(Port("Serial printer"), "COM3:");
    printerSim.Stop();
    EXPECT_EQ(printerSim.Raw(), "");
}

// afterWrite records the queue's port after each of the three writes. A serial queue shows "FILE:"
// all three times and gets its port back after the send. A USB queue keeps its own port
// throughout. Success shows only message 2220.
TEST_F(RegPaperModelTest, SendsTheFramedFileOverUsbAndSerial) {
    for (const auto& [mode, printer, where, port] :
         {std::tuple{"--usb", "Usb printer", "usb001", "USB001"},
          std::tuple{"--serial", "Serial printer", "com3", "COM3:"}}) {
        sink.shown.clear();
        PrinterSimulator printerSim(mode, folder / where);
        ASSERT_TRUE(printerSim.Started());
        RegPaperModel model = Model(printer);
        std::vector<std::string> portsDuring;
        model.afterWrite = [&](Step, bool) { portsDuring.push_back(Port(printer)); };
        EXPECT_EQ(model.Send(), Outcome::Sent) << mode;
        EXPECT_EQ(Shown(), std::vector<std::string>{"string 2220 (information)"});
        // A serial queue is parked on FILE: for the transfer; a USB queue is left alone.
        const std::string during = std::string(mode) == "--serial" ? "FILE:" : port;
        EXPECT_EQ(portsDuring, std::vector<std::string>(3, during)) << mode;
        EXPECT_EQ(Port(printer), port);
        ASSERT_TRUE(printerSim.WaitForLines(1));
        printerSim.Stop();
        EXPECT_EQ(printerSim.Raw(), Framed(body)) << mode;
        EXPECT_NE(printerSim.LogLines().at(0).find("\"ok\":true"), std::string::npos);
    }
}

// Each send opens the line again and restores the port. Two sends therefore deliver two full
// frames back to back, and the port ends as "COM3:".
TEST_F(RegPaperModelTest, SecondSendInOneRunOpensTheLineAgain) {
    PrinterSimulator printerSim("--serial", folder / "com3");
    ASSERT_TRUE(printerSim.Started());
    RegPaperModel model = Model("Serial printer");
    EXPECT_EQ(model.Send(), Outcome::Sent);
    EXPECT_EQ(model.Send(), Outcome::Sent);
    ASSERT_TRUE(printerSim.WaitForLines(2));
    printerSim.Stop();
    EXPECT_EQ(printerSim.Raw(), Framed(body) + Framed(body));
    EXPECT_EQ(Port("Serial printer"), "COM3:");
}

// Once the opening command fails, the body and closing writes never run, so afterWrite is called
// once. The failure shows message 2231, and the port is still restored.
TEST_F(RegPaperModelTest, StalledLineFailsAtTheOpeningCommandAndGetsThePortBack) {
    PrinterSimulator printerSim("--serial", folder / "com3", {"--stall"});
    ASSERT_TRUE(printerSim.Started());
    RegPaperModel model = Model("Serial printer");
    std::vector<Step> steps;
    model.afterWrite = [&](Step step, bool) { steps.push_back(step); };
    EXPECT_EQ(model.Send(), Outcome::Failed);
    EXPECT_EQ(steps, std::vector<Step>{Step::Opening}); // no body after a failed opening command
    EXPECT_EQ(Shown(), std::vector<std::string>{"string 2231 (error)"});
    EXPECT_EQ(Port("Serial printer"), "COM3:");
    printerSim.Stop();
    EXPECT_EQ(printerSim.Raw(), "");
}

TEST_F(RegPaperModelTest, SlowLineFailsTheBodyAndGetsThePortBack) {
    // A printer file of 4096 papers, more than the line buffers, on a line that moves far
    // less than that within one budget.
    std::string big = body;
    // The file grows to 16 + 4096 * 32 = 131088 bytes. At 2000 bytes per second, moving all of it
    // would take over a minute.
    big.resize(16 + 4096 * 32, '\0');
    big[10] = 0x00;
    big[11] = 0x10;
    WriteText(folder / "pdt4435.bin", big);
    PrinterSimulator printerSim("--serial", folder / "com3", {"--bytes-per-second", "2000"});
    ASSERT_TRUE(printerSim.Started());
    RegPaperModel model = Model("Serial printer");
    std::vector<std::pair<Step, bool>> writes;
    model.afterWrite = [&](Step step, bool ok) { writes.emplace_back(step, ok); };
    EXPECT_EQ(model.Send(), Outcome::Failed);
    // Even after the body fails, the closing command is still attempted, giving three afterWrite
    // calls. The result of the closing write is not checked.
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0], std::pair(Step::Opening, true));
    EXPECT_EQ(writes[1], std::pair(Step::Body, false));
    EXPECT_EQ(Shown(), std::vector<std::string>{"string 2231 (error)"});
    EXPECT_EQ(Port("Serial printer"), "COM3:");
}

TEST_F(RegPaperModelTest, LineHeldByAnotherProgramFailsAndGetsThePortBack) {
    PrinterSimulator printerSim("--serial", folder / "com3");
    ASSERT_TRUE(printerSim.Started());
    // The line is opened outside the model, which keeps it held for the whole Send.
    const platform::DeviceHandle held = platform::OpenSerialDevice(folder / "com3", 115200);
    ASSERT_NE(held, platform::kNoDevice);
    RegPaperModel model = Model("Serial printer");
    std::vector<Step> steps;
    model.afterWrite = [&](Step step, bool) { steps.push_back(step); };
    EXPECT_EQ(model.Send(), Outcome::Failed);
    platform::CloseDevice(held);
    // The line never opens, so no write step runs and afterWrite is never called. The port is
    // still restored.
    EXPECT_TRUE(steps.empty());
    EXPECT_EQ(Shown(), std::vector<std::string>{"string 2231 (error)"});
    EXPECT_EQ(Port("Serial printer"), "COM3:");
}

TEST_F(RegPaperModelTest, FailedClosingCommandAfterAGoodBodyStillCounts) {
    for (const auto& [mode, printer, where] : {std::tuple{"--usb", "Usb printer", "usb001"},
                                               std::tuple{"--serial", "Serial printer", "com3"}}) {
        sink.shown.clear();
        PrinterSimulator printerSim(mode, folder / where);
        ASSERT_TRUE(printerSim.Started());
        RegPaperModel model = Model(printer);
        std::vector<std::pair<Step, bool>> writes;
        // After the body write, the callback waits until the opening command's 4 bytes plus the
        // body have arrived. It then stalls the printer, so only the closing write fails.
        model.afterWrite = [&](Step step, bool ok) {
            writes.emplace_back(step, ok);
            // Once the body is through, the printer takes nothing more.
            if (step == Step::Body) {
                ASSERT_TRUE(printerSim.WaitForBytes(4 + body.size()));
                ASSERT_TRUE(printerSim.StallNow());
            }
        };
        // A failed closing command after a good body still counts as Sent, with message 2220. The
        // printer holds the opening command and body but no closing command.
        EXPECT_EQ(model.Send(), Outcome::Sent) << mode;
        ASSERT_EQ(writes.size(), 3u);
        EXPECT_EQ(writes[2], std::pair(Step::Closing, false)) << mode;
        EXPECT_EQ(Shown(), std::vector<std::string>{"string 2220 (information)"});
        printerSim.Stop();
        EXPECT_EQ(printerSim.Raw(), std::string("\x1B\x69\x61\x01", 4) + body) << mode;
    }
}

} // namespace
} // namespace qlx
