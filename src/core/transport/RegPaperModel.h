#pragma once

#include "app/Messages.h"
#include "app/ResourceIds.h"
#include "platform/Spooler.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace qlx {

// The rules of the send dialog: what it shows and what its OK does. The dialog only binds
// its two texts and buttons to this.
class RegPaperModel {
public:
    static constexpr int kStringSent = resource::string::kSent;
    static constexpr int kStringFileUnreadable = resource::string::kSendFileUnreadable;
    static constexpr int kStringSendFailed = resource::string::kSendFailed;
    static constexpr int kStringUnsupportedPort = resource::string::kUnsupportedPort;
    // The queue's port while a serial transfer runs, so that no print job uses the line.
    static constexpr const char* kParkingPort = "FILE:";

    static constexpr std::array<unsigned char, 4> kOpeningCommand{0x1B, 0x69, 0x61, 0x01};
    static constexpr std::array<unsigned char, 4> kClosingCommand{0x1B, 0x69, 0x61, 0xFF};

    enum class Outcome { UnsupportedPort, FileUnreadable, Failed, Sent };
    enum class Step { Opening, Body, Closing };

    RegPaperModel(const StringSource& strings, MessageSink& messages, platform::Spooler& spooler)
        : strings_(strings), messages_(messages), spooler_(spooler) {}

    void SetFilePath(std::string path) { filePath_ = std::move(path); }
    void SetPrinterName(std::string name) { printerName_ = std::move(name); }
    void SetPaperName(std::string name) { paperName_ = std::move(name); }
    const std::string& FilePath() const { return filePath_; }
    const std::string& PrinterName() const { return printerName_; }
    const std::string& PaperName() const { return paperName_; }

    // The OK command: sends the file framed by the opening and closing commands over the
    // printer's port and shows the outcome (2300, 2230, 2231 or 2220). A serial printer's
    // queue is parked on "FILE:" meanwhile and gets its own port back, whatever happened.
    // The closing command's result does not count; a failed opening command sends no body.
    Outcome Send();
    // Send in two halves, so that a caller can keep its window deaf during the transfer and
    // still let the user answer the message: Transfer shows nothing, Report shows the
    // message for an outcome.
    Outcome Transfer();
    void Report(Outcome outcome);

    // Runs while a serial write waits for the line (the window repaints there).
    std::function<void()> whileWaiting;

    // Runs after each write of the frame with its result (tests use it to act on the line
    // between two writes).
    std::function<void(Step, bool)> afterWrite;

private:
    const StringSource& strings_;
    MessageSink& messages_;
    platform::Spooler& spooler_;
    std::string filePath_;
    std::string printerName_;
    std::string paperName_;
};

} // namespace qlx
