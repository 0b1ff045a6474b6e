/*
 * Tests for port handling, from classifying a queue's port name and mapping it to a device path up
 * to writing to simulated USB and serial printers. Each PortChannel test first calls Detect with a
 * printer name from the fixture's spooler, which sets the port name and kind. A serial channel
 * then opens its line, either with OpenSerial or on its first Write. Writes go to a
 * PrinterSimulator, which records the raw bytes and log lines checked afterwards. The last two
 * tests check that a vanished reader makes a write fail quickly instead of waiting or killing the
 * process.
 */
#include "TransportFixture.h"

#include "platform/PortDevices.h"
#include "transport/PortChannel.h"

#include <fstream>

namespace qlx {
namespace {

using testing::ScratchFolder;
using testing::WriteText;

using testing::Framed;
using testing::PrinterSimulator;

// Only the exact upper-case prefixes "USB" and "COM" count, and anything after them is ignored, so
// "USB" and "COM3:" match. "US" is too short, and "usb001", "Com3" and "IP_..." fall through to
// Unsupported.
TEST(PortKindTest, PrefixesAreExactAndCaseSensitive) {
    const std::pair<const char*, PortKind> cases[] = {
        {"USB001", PortKind::Usb},
        {"USB", PortKind::Usb},
        {"usb001", PortKind::Unsupported},
        {"LPT1:", PortKind::Unsupported},
        {"COM3:", PortKind::Serial},
        {"COM", PortKind::Serial},
        {"Com3", PortKind::Unsupported},
        {"FILE:", PortKind::Unsupported},
        {"", PortKind::Unsupported},
        {"US", PortKind::Unsupported},
        {"IP_10.0.0.9", PortKind::Unsupported},
    };
    for (const auto& [port, kind] : cases) {
        EXPECT_EQ(ClassifyPort(port), kind) << port;
    }
}

TEST(PortDevicesTest, PortsSectionThenDefaults) {
    ScratchFolder folder;
    // The file mixes a [Printers] section, whose COM3 entry must be ignored, with a lower-case
    // [ports] header and key, a padded key and value with a ';' remark, a relative value, and a
    // '#' line that must not map COM4.
    WriteText(folder / "printers.ini",
              "[Printers]\nA=B,COM3\n[ports]\n com3 = /dev/ttyUSB0 ; cable\n"
              "USB002=lp/second\n#COM4=/dev/never\n");
    const std::string file = folder / "printers.ini";
    // Without an entry, COMn maps to /dev/ttySn-1 and USB0nn maps to /dev/usb/lpnn-1, so USB010
    // gives lp9. COM0, a non-digit suffix, an LPT port and an empty name all give "". A name whose
    // suffix starts with '/' uses that suffix as the path, but a bare "/" gives "".
    const std::pair<const char*, std::string> cases[] = {
        {"COM3", "/dev/ttyUSB0"},
        {"USB002", folder / "lp/second"}, // relative to the printers file's folder
        {"COM4", "/dev/ttyS3"},
        {"COM1", "/dev/ttyS0"},
        {"USB001", "/dev/usb/lp0"},
        {"USB010", "/dev/usb/lp9"},
        {"COM0", ""},
        {"COMX", ""},
        {"LPT1", ""},
        {"", ""},
        // A CUPS queue's port names its device ("COM:/dev/pts/7" with ':' removed).
        {"COM/dev/pts/7", "/dev/pts/7"},
        {"USB/dev/usb/lp3", "/dev/usb/lp3"},
        {"COM/", ""},
        {"LPT/dev/lp0", ""},
    };
    for (const auto& [port, device] : cases) {
        EXPECT_EQ(platform::PortDevicePath(file, port), device) << port;
    }
    // With no printers file at all, the defaults still apply: COM2 gives /dev/ttyS1.
    EXPECT_EQ(platform::PortDevicePath(folder / "missing.ini", "COM2"), "/dev/ttyS1");
}

class PortChannelTest : public testing::TransportFixture {};

TEST_F(PortChannelTest, DetectReadsThePortAndItsKind) {
    struct Case {
        const char* printer;
        PortKind kind;
        const char* port;
        const char* device;
    };
    // portName keeps the spooler's text exactly, while DeviceName drops each ':' from it. The kind
    // comes from the prefix rule above, so "usb001" is Unsupported.
    const Case cases[] = {
        {"Usb printer", PortKind::Usb, "USB001", "USB001"},
        {"Serial printer", PortKind::Serial, "COM3:", "COM3"},
        {"Odd serial", PortKind::Serial, "COM:3:", "COM3"}, // every ':' goes, not only the last
        {"Lower usb", PortKind::Unsupported, "usb001", "usb001"},
        {"Network printer", PortKind::Unsupported, "LPT1:", "LPT1"},
        {"Nobody", PortKind::Unsupported, "", ""},
    };
    for (const Case& c : cases) {
        PortChannel channel(*spooler);
        channel.Detect(c.printer);
        EXPECT_EQ(channel.printerName, c.printer);
        EXPECT_EQ(channel.kind, static_cast<int32_t>(c.kind)) << c.printer;
        EXPECT_EQ(channel.portName, c.port) << c.printer;
        EXPECT_EQ(channel.DeviceName(), c.device) << c.printer;
    }
}

// The values a channel has before Detect or any open. The serial line starts closed, so a Write
// has to open it itself.
TEST_F(PortChannelTest, StartsWithTheFixedValues) {
    PortChannel channel(*spooler);
    EXPECT_EQ(channel.kind, 4);
    EXPECT_EQ(channel.serialHandle, platform::kNoDevice);
    EXPECT_EQ(channel.writeTimeoutMs, 1000u);
    EXPECT_EQ(channel.baudRate, 115200);
    EXPECT_EQ(channel.writeTotalTimeoutConstant, 100u);
    EXPECT_EQ(channel.readTotalTimeoutConstant, 100u);
    EXPECT_EQ(channel.readIntervalTimeout, 20u);
}

// Both simulators run so that a stray byte on either device would show up in Raw.
TEST_F(PortChannelTest, UnknownPrinterWritesNothingAnywhere) {
    PrinterSimulator usb("--usb", folder / "usb001");
    PrinterSimulator serial("--serial", folder / "com3");
    ASSERT_TRUE(usb.Started() && serial.Started());
    PortChannel channel(*spooler);
    channel.Detect("Nobody");
    EXPECT_FALSE(channel.OpenSerial());
    EXPECT_FALSE(channel.Write("\x1B\x69\x61\x01", 4));
    EXPECT_EQ(channel.serialHandle, platform::kNoDevice);
    usb.Stop();
    serial.Stop();
    EXPECT_EQ(usb.Raw(), "");
    EXPECT_EQ(serial.Raw(), "");
}

// Reads the whole preset file as bytes. A stream that fails to open yields an empty string, which
// the size check of 272 then catches.
std::string PrinterFile() {
    std::ifstream in(std::string(std::getenv("QLX_TEST_DATA")) + "/driver/presets-qlx530e-pdt.bin",
                     std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The three writes of a send, as the sender makes them.
void WriteFrame(PortChannel& channel, const std::string& body) {
    // The opening command, the body and the closing command go out as three separate writes, and
    // each one must report success.
    EXPECT_TRUE(channel.Write("\x1B\x69\x61\x01", 4));
    EXPECT_TRUE(channel.Write(body.data(), static_cast<int32_t>(body.size())));
    EXPECT_TRUE(channel.Write("\x1B\x69\x61\xFF", 4));
}

// Only serial needs OpenSerial before writing; the USB device is written without one. CloseSerial
// is also called on the USB channel, so it must tolerate a channel that has no line open. The log
// line's byte count of 272 equals the body size, so the simulator counts only the body.
TEST_F(PortChannelTest, PrinterReceivesExactlyTheFrameOverEitherPort) {
    const std::string body = PrinterFile();
    ASSERT_EQ(body.size(), 272u);
    for (const auto& [mode, printer, where] : {std::tuple{"--usb", "Usb printer", "usb001"},
                                               std::tuple{"--serial", "Serial printer", "com3"}}) {
        PrinterSimulator printerSim(mode, folder / where);
        ASSERT_TRUE(printerSim.Started()) << mode;
        PortChannel channel(*spooler);
        channel.Detect(printer);
        if (std::string(mode) == "--serial") {
            ASSERT_TRUE(channel.OpenSerial());
        }
        WriteFrame(channel, body);
        channel.CloseSerial();
        ASSERT_TRUE(printerSim.WaitForLines(1)) << mode;
        printerSim.Stop();
        EXPECT_EQ(printerSim.Raw(), Framed(body)) << mode;
        ASSERT_EQ(printerSim.LogLines().size(), 1u);
        EXPECT_EQ(printerSim.LogLines()[0],
                  "{\"ok\":true,\"series\":\"35\",\"model\":\"44\","
                  "\"papers\":[257,258,259,260,261,262,263,264],\"bytes\":272}");
    }
}

// Write opens the serial line when none is open and leaves it open afterwards. lastWriteCount
// holds the number of bytes the write accepted.
TEST_F(PortChannelTest, WriteOpensTheSerialLineItselfWhenNoneIsOpen) {
    PrinterSimulator printerSim("--serial", folder / "com3");
    ASSERT_TRUE(printerSim.Started());
    PortChannel channel(*spooler);
    channel.Detect("Serial printer");
    EXPECT_TRUE(channel.Write("ab", 2));
    EXPECT_NE(channel.serialHandle, platform::kNoDevice);
    EXPECT_EQ(channel.lastWriteCount, 2);
    EXPECT_TRUE(printerSim.WaitForBytes(2));
}

TEST_F(PortChannelTest, SlowLineFailsWithThePartialCount) {
    // More than the line's buffers hold, at a rate that moves only part of it in one budget.
    const std::string block(400 * 1024, 'x');
    // At 20000 bytes per second, the 409600-byte block would take about 20 seconds to move, so
    // only part of it gets through.
    PrinterSimulator printerSim("--serial", folder / "com3", {"--bytes-per-second", "20000"});
    ASSERT_TRUE(printerSim.Started());
    PortChannel channel(*spooler);
    channel.Detect("Serial printer");
    ASSERT_TRUE(channel.OpenSerial());
    EXPECT_FALSE(channel.Write(block.data(), static_cast<int32_t>(block.size())));
    EXPECT_GT(channel.lastWriteCount, 0);
    EXPECT_LT(channel.lastWriteCount, static_cast<int32_t>(block.size()));
    // The bytes already written stay written: the printer gets exactly those.
    channel.CloseSerial();
    ASSERT_TRUE(printerSim.WaitForBytes(static_cast<std::size_t>(channel.lastWriteCount)));
    printerSim.Stop();
    EXPECT_EQ(printerSim.Raw().size(), static_cast<std::size_t>(channel.lastWriteCount));
}

// The stalled printer takes no bytes. The write fails with a count of 0, and whileWaiting runs
// more than once while it waits.
TEST_F(PortChannelTest, StalledLineTakesNothing) {
    PrinterSimulator printerSim("--serial", folder / "com3", {"--stall"});
    ASSERT_TRUE(printerSim.Started());
    PortChannel channel(*spooler);
    channel.Detect("Serial printer");
    ASSERT_TRUE(channel.OpenSerial());
    int waits = 0; // the window repaints there while the line holds the write
    channel.whileWaiting = [&] { ++waits; };
    EXPECT_FALSE(channel.Write("\x1B\x69\x61\x01", 4));
    EXPECT_EQ(channel.lastWriteCount, 0);
    EXPECT_GT(waits, 1);
    printerSim.Stop();
    EXPECT_EQ(printerSim.Raw(), "");
}

// An open serial line is held exclusively. A second channel can neither open it nor write through
// it until the first channel closes it. Calling OpenSerial again on a channel that already holds
// the line still succeeds.
TEST_F(PortChannelTest, LineHeldByAnotherChannelCannotBeOpenedUntilClosed) {
    PrinterSimulator printerSim("--serial", folder / "com3");
    ASSERT_TRUE(printerSim.Started());
    PortChannel first(*spooler);
    first.Detect("Serial printer");
    ASSERT_TRUE(first.OpenSerial());
    PortChannel second(*spooler);
    second.Detect("Serial printer");
    EXPECT_FALSE(second.OpenSerial());
    EXPECT_EQ(second.serialHandle, platform::kNoDevice);
    EXPECT_FALSE(second.Write("x", 1));
    first.CloseSerial();
    EXPECT_TRUE(second.OpenSerial());
    EXPECT_TRUE(second.Write("x", 1));
    // Opening again closes the device held so far instead of leaking it with its lock.
    EXPECT_TRUE(second.OpenSerial());
    EXPECT_TRUE(second.OpenSerial());
}

// No simulator runs, so neither mapped device exists.
TEST_F(PortChannelTest, UsbWithoutItsDeviceFails) {
    PortChannel channel(*spooler);
    channel.Detect("Usb printer");
    EXPECT_FALSE(channel.Write("\x1B\x69\x61\x01", 4)); // no FIFO at the mapped path
    PortChannel serial(*spooler);
    serial.Detect("Serial printer");
    EXPECT_FALSE(serial.OpenSerial()); // no pty link either
}

} // namespace
} // namespace qlx

namespace qlx {
namespace {

class DeviceFailureTest : public testing::TransportFixture {};

// A line that hangs up fails the write at once: no waiting out the budget on a dead line.
TEST_F(DeviceFailureTest, HungUpLineFailsWithoutWaiting) {
    // Held by pointer so that reset can tear the printer down while the channel keeps its open
    // line.
    auto printerSim = std::make_unique<PrinterSimulator>("--serial", folder / "com3");
    ASSERT_TRUE(printerSim->Started());
    PortChannel channel(*spooler);
    channel.Detect("Serial printer");
    ASSERT_TRUE(channel.OpenSerial());
    printerSim.reset(); // the printer goes away with its end of the line
    int waits = 0;
    channel.whileWaiting = [&] { ++waits; };
    // The write fails without calling whileWaiting even once.
    EXPECT_FALSE(channel.Write("\x1B\x69\x61\x01", 4));
    EXPECT_EQ(waits, 0);
}

// A printer device whose reader went away fails the write instead of ending the program
// with SIGPIPE.
TEST_F(DeviceFailureTest, DeviceWithoutReaderFailsTheWriteOnly) {
    // The device is opened directly through the platform layer, bypassing PortChannel, and is then
    // written after the simulator's reader is gone.
    auto printerSim = std::make_unique<PrinterSimulator>("--usb", folder / "usb001");
    ASSERT_TRUE(printerSim->Started());
    const platform::DeviceHandle device = platform::OpenOutputDevice(folder / "usb001");
    ASSERT_NE(device, platform::kNoDevice);
    printerSim.reset();
    // WriteDevice reports the failure as -1.
    EXPECT_EQ(platform::WriteDevice(device, "abcd", 4, 100), -1);
    platform::CloseDevice(device);
}

} // namespace
} // namespace qlx
