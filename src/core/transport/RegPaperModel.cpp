/*
 * Sends a file to a printer between an opening and a closing command, then shows the outcome as a
 * message. Send runs Transfer and Report shows one message per outcome. Transfer's PortChannel
 * lives on the stack, so a serial device it opened is closed when it returns.
 */
#include "transport/RegPaperModel.h"

#include "platform/Files.h"
#include "transport/PortChannel.h"

#include <limits>

namespace qlx {

RegPaperModel::Outcome RegPaperModel::Send() {
    const Outcome outcome = Transfer();
    Report(outcome);
    return outcome;
}

void RegPaperModel::Report(Outcome outcome) {
    switch (outcome) {
    case Outcome::UnsupportedPort:
        messages_.Show(MessageIcon::Error, strings_.String(kStringUnsupportedPort));
        break;
    case Outcome::FileUnreadable:
        messages_.Show(MessageIcon::Error, strings_.String(kStringFileUnreadable));
        break;
    case Outcome::Failed:
        messages_.Show(MessageIcon::Error, strings_.String(kStringSendFailed));
        break;
    case Outcome::Sent:
        messages_.Show(MessageIcon::Information, strings_.String(kStringSent));
        break;
    }
}

RegPaperModel::Outcome RegPaperModel::Transfer() {
    PortChannel channel(spooler_);
    channel.whileWaiting = whileWaiting;
    // The port is checked before the file is read, so an unsupported port is reported even when
    // the file is unreadable too.
    channel.Detect(printerName_);
    const auto kind = static_cast<PortKind>(channel.kind);
    if (kind == PortKind::Unsupported) {
        return Outcome::UnsupportedPort;
    }
    std::string body;
    if (filePath_.empty() || !platform::ReadFileBytes(filePath_, body) ||
        body.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
        return Outcome::FileUnreadable;
    }

    const auto write = [&](Step step, const void* data, std::size_t size) {
        const bool ok = channel.Write(data, static_cast<int32_t>(size));
        if (afterWrite) {
            afterWrite(step, ok);
        }
        return ok;
    };
    // Opening command, then the body whose result is the send's; the closing command's
    // result is not looked at.
    const auto sendFrame = [&] {
        // A failed opening command skips both the body and the closing command.
        if (!write(Step::Opening, kOpeningCommand.data(), kOpeningCommand.size())) {
            return false;
        }
        const bool sent = write(Step::Body, body.data(), body.size());
        write(Step::Closing, kClosingCommand.data(), kClosingCommand.size());
        return sent;
    };

    bool sent = false;
    if (kind == PortKind::Serial) {
        // Whether the queue could be parked or given back is not reported: the send goes on.
        SetPrinterPort(spooler_, printerName_, kParkingPort);
        if (channel.OpenSerial()) {
            sent = sendFrame();
            channel.CloseSerial();
        }
        SetPrinterPort(spooler_, printerName_, channel.portName);
    } else {
        sent = sendFrame();
    }
    return sent ? Outcome::Sent : Outcome::Failed;
}

} // namespace qlx
