/*
 * Finds how a printer's port is reached and writes blocks to it. Detect asks the spooler for the
 * port and classifies it. Write then sends through the port library for USB, or through a serial
 * device that OpenSerial opens, on the first Write if not yet open; WriteUntilDeadline feeds it
 * under one time budget. CloseSerial, also run by the destructor, releases the device.
 */
#include "transport/PortChannel.h"

#include "platform/PortDevices.h"
#include "platform/PortLibrary.h"

namespace qlx {

PortKind ClassifyPort(const std::string& portName) {
    // On a name shorter than three characters compare tests the whole name, so "" and "US" are
    // Unsupported.
    if (portName.compare(0, 3, "USB") == 0) {
        return PortKind::Usb;
    }
    if (portName.compare(0, 3, "COM") == 0) {
        return PortKind::Serial;
    }
    return PortKind::Unsupported;
}

bool GetPrinterPort(const platform::Spooler& spooler, const std::string& printerName,
                    std::string& port) {
    // Read into a local so that `port` keeps its value when the spooler fails.
    std::string found;
    if (!spooler.GetPort(printerName, found)) {
        return false;
    }
    port = found;
    return true;
}

bool SetPrinterPort(platform::Spooler& spooler, const std::string& printerName,
                    const std::string& port) {
    return spooler.SetPort(printerName, port);
}

bool WriteUntilDeadline(platform::DeviceHandle handle, const void* data, int32_t length,
                        uint32_t timeoutMs, int32_t& written,
                        const std::function<void()>& whileWaiting) {
    // With someone to call back, the wait is cut into short slices.
    constexpr uint32_t kSliceMs = 20;
    written = 0;
    // A zero length returns true at once with nothing written; only then is a null buffer
    // accepted.
    if (length < 0 || (data == nullptr && length > 0)) {
        return false;
    }
    const auto* bytes = static_cast<const unsigned char*>(data);
    // Elapsed time rather than a deadline value, so that a tick count wrapping during the
    // block does not end it at once.
    const uint32_t start = platform::TickCountMs();
    int32_t remaining = length;
    while (remaining > 0) {
        // Unsigned subtraction, so a wrap of the tick count between start and now still gives the
        // true elapsed time. With timeoutMs 0 the loop ends before any write.
        const uint32_t elapsed = platform::TickCountMs() - start;
        if (elapsed >= timeoutMs) {
            break;
        }
        // Example: budget 1000 with 990 gone leaves a wait of 10; with 400 gone the wait is 600,
        // or 20 when there is a callback.
        uint32_t wait = timeoutMs - elapsed;
        if (whileWaiting && wait > kSliceMs) {
            wait = kSliceMs;
        }
        const long n = platform::WriteDevice(handle, bytes + (length - remaining),
                                             static_cast<std::size_t>(remaining), wait);
        if (n < 0) {
            break;
        }
        // When a slice took nothing the callback runs, and the loop tries again while budget
        // remains.
        if (n == 0 && whileWaiting) {
            whileWaiting();
        }
        remaining -= static_cast<int32_t>(n);
    }
    written = length - remaining;
    return remaining == 0;
}

PortChannel::~PortChannel() {
    CloseSerial();
}

void PortChannel::Detect(const std::string& printer) {
    printerName = printer;
    std::string port;
    if (GetPrinterPort(spooler_, printerName, port)) {
        portName = port;
        kind = static_cast<int32_t>(ClassifyPort(portName));
    } else {
        portName.clear();
        kind = static_cast<int32_t>(PortKind::Unsupported);
    }
}

std::string PortChannel::DeviceName() const {
    std::string name;
    for (const char c : portName) {
        if (c != ':') {
            name += c;
        }
    }
    return name;
}

bool PortChannel::OpenSerial() {
    // A device still held from an earlier open is closed rather than leaked (it would keep
    // the line locked for the rest of the run).
    CloseSerial();
    // For a port that is not Serial the handle stays kNoDevice after the close above.
    if (kind != static_cast<int32_t>(PortKind::Serial)) {
        return false;
    }
    serialHandle = platform::OpenSerialDevice(platform::PortDevicePath(DeviceName()), baudRate);
    return serialHandle != platform::kNoDevice;
}

bool PortChannel::Write(const void* data, int32_t length) {
    // The USB path leaves lastWriteCount at 0; only the serial path fills it.
    lastWriteCount = 0;
    switch (static_cast<PortKind>(kind)) {
    case PortKind::Usb:
        return platform::PortLibraryWrite(portName, data, length, writeTimeoutMs);
    case PortKind::Serial:
        if (serialHandle == platform::kNoDevice && !OpenSerial()) {
            return false;
        }
        return WriteUntilDeadline(serialHandle, data, length, writeTimeoutMs, lastWriteCount,
                                  whileWaiting);
    default:
        return false;
    }
}

void PortChannel::CloseSerial() {
    if (serialHandle != platform::kNoDevice) {
        platform::CloseDevice(serialHandle);
        serialHandle = platform::kNoDevice;
    }
}

} // namespace qlx
