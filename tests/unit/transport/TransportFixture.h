/*
 * Gives each transport test a printers file in its own scratch folder, points QLX_PRINTERS at that
 * file and opens a file-based spooler on it. SetUp must run before Port, because Port reads
 * through the spooler that SetUp creates. TestStrings and RecordingSink are fixed implementations
 * of the string source and the message sink that tests can inspect afterwards. Framed wraps a body
 * between two fixed four-byte sequences.
 */
#pragma once

#include "app/Messages.h"
#include "platform/Spooler.h"
#include "support/PrinterSimulator.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace qlx::testing {

// A printers file in a scratch folder (named by QLX_PRINTERS for the test) whose [Ports] map
// the USB and serial ports to a FIFO and a pty link in that folder.
class TransportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The five printers cover an odd port spelling, a lower-case port and a port with no
        // [Ports] entry. Only USB001 and COM3 are mapped, and COM3 maps to an absolute path inside
        // the scratch folder.
        WriteText(folder / "printers.ini", "[Printers]\n"
                                           "Usb printer=Quellix LT-5300E,USB001\n"
                                           "Serial printer=Quellix LT-5200EW,COM3:\n"
                                           "Odd serial=Quellix LT-5200EW,COM:3:\n"
                                           "Lower usb=Quellix LT-5300E,usb001\n"
                                           "Network printer=Quellix LT-5300E,LPT1:\n"
                                           "[Ports]\n"
                                           "USB001=usb001\n"
                                           "COM3=" +
                                               (folder / "com3") + "\n");
        ::setenv("QLX_PRINTERS", (folder / "printers.ini").c_str(), 1);
        // The spooler is opened only after the file is written and the variable is set, so it sees
        // the finished file.
        spooler = platform::CreateFileSpooler(folder / "printers.ini");
    }
    void TearDown() override { ::unsetenv("QLX_PRINTERS"); }

    // Returns whatever GetPort left in port, which is empty if GetPort wrote nothing. GetPort's
    // own return value is ignored.
    std::string Port(const std::string& printer) const {
        std::string port;
        spooler->GetPort(printer, port);
        return port;
    }

    ScratchFolder folder;
    std::unique_ptr<platform::Spooler> spooler;
};

class TestStrings final : public StringSource {
public:
    std::string String(int id) const override { return "string " + std::to_string(id); }
};

class RecordingSink final : public MessageSink {
public:
    // Records every message in the order it arrives and answers false to each one.
    bool Show(MessageIcon icon, const std::string& text) override {
        shown.emplace_back(icon, text);
        return false;
    }
    std::vector<std::pair<MessageIcon, std::string>> shown;
};

// Transfer frame around `body`.
inline std::string Framed(const std::string& body) {
    // The explicit length of 4 takes exactly four bytes from each literal. The closing sequence
    // differs from the opening one only in its last byte.
    return std::string("\x1B\x69\x61\x01", 4) + body + std::string("\x1B\x69\x61\xFF", 4);
}

} // namespace qlx::testing
