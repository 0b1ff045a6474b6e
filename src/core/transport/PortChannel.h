#pragma once

#include "platform/DeviceIo.h"
#include "platform/Spooler.h"

#include <cstdint>
#include <functional>
#include <string>

namespace qlx {

// How a printer's port is reached. No value 2 exists.
enum class PortKind : int32_t { Usb = 1, Serial = 3, Unsupported = 4 };

// "USB..." is Usb, "COM..." is Serial, anything else Unsupported (the prefix test is exact:
// "usb001" is not a USB port).
PortKind ClassifyPort(const std::string& portName);

// The printer's port as the spooler reports it; false (and `port` untouched) when the spooler
// does not know the printer.
bool GetPrinterPort(const platform::Spooler& spooler, const std::string& printerName,
                    std::string& port);
// Makes `port` the printer's port; false (and nothing changed) when that cannot be done.
bool SetPrinterPort(platform::Spooler& spooler, const std::string& printerName,
                    const std::string& port);

// Writes `length` bytes to an open device, the whole block within one budget of `timeoutMs`
// taken once at the start. Between writes it waits with poll on the time left. `written`
// gets the count that went out; true only when all of it did. A device that fails in a way
// waiting cannot mend (hung up, gone) ends the block at once. `whileWaiting`, when given,
// runs every few milliseconds of a wait (the window repaints there).
bool WriteUntilDeadline(platform::DeviceHandle handle, const void* data, int32_t length,
                        uint32_t timeoutMs, int32_t& written,
                        const std::function<void()>& whileWaiting = {});

// One transfer to a printer: Detect, then for a serial port OpenSerial, Write calls and
// CloseSerial; for a USB port only Write calls (the port library keeps no state). Created on
// the stack by its user; it closes a serial device still open when it ends.
class PortChannel {
public:
    explicit PortChannel(platform::Spooler& spooler) : spooler_(spooler) {}
    ~PortChannel();
    PortChannel(const PortChannel&) = delete;
    PortChannel& operator=(const PortChannel&) = delete;

    // Fills printerName, portName and kind; an unknown printer gives Unsupported and "".
    void Detect(const std::string& printer);
    // Opens and configures the serial device (Serial only); false when it cannot.
    bool OpenSerial();
    // True only when all `length` bytes were taken; lastWriteCount tells how many were.
    bool Write(const void* data, int32_t length);
    void CloseSerial();

    // The port with every ':' removed: the name the device is looked up by ("COM3").
    std::string DeviceName() const;

    std::string printerName;
    std::string portName; // exactly as the spooler reports it; "" when it could not be read
    int32_t kind = static_cast<int32_t>(PortKind::Unsupported);
    platform::DeviceHandle serialHandle = platform::kNoDevice;
    const uint32_t writeTimeoutMs = 1000;
    const int32_t baudRate = 115200;
    // Windows' per-call serial timeouts; the poll-based write keeps one budget instead.
    const uint32_t writeTotalTimeoutConstant = 100;
    const uint32_t readTotalTimeoutConstant = 100;
    const uint32_t readIntervalTimeout = 20;
    // Bytes the last serial Write got out (the whole block on success).
    int32_t lastWriteCount = 0;
    // Runs while a serial write waits for the line (the window repaints there).
    std::function<void()> whileWaiting;

private:
    platform::Spooler& spooler_;
};

} // namespace qlx
