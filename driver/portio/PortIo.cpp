/*
 * Writes a block of bytes to a named output port within one overall time limit and reports how
 * many bytes actually went out. It returns 1 only when the whole block was sent, and 0 for a
 * refused argument, a failed open, a write error or a timeout.
 */
#include "PortIo.h"

#include "platform/DeviceIo.h"
#include "platform/PortDevices.h"

#include <string>

extern "C" __attribute__((visibility("default"))) int32_t
PortIoWrite(int32_t mode, const char* portName, const void* data, int32_t length, int32_t* written,
            uint32_t timeoutMs) {
    using namespace qlx::platform;
    // *written is cleared first, so every early return leaves it at 0.
    if (written != nullptr)
        *written = 0;
    if (mode != 0 || portName == nullptr || length < 0 || (data == nullptr && length > 0))
        return 0;
    std::string port;
    // Every ':' is dropped wherever it stands, so "LPT1:" becomes "LPT1" before the device path is
    // built.
    for (const char* c = portName; *c != '\0'; ++c) {
        if (*c != ':')
            port += *c;
    }
    // The whole block shares one deadline, taken before the device is opened.
    const uint32_t start = TickCountMs();
    const DeviceHandle device = OpenOutputDevice(PortDevicePath(port));
    if (device == kNoDevice)
        return 0;
    const auto* bytes = static_cast<const unsigned char*>(data);
    int32_t sent = 0;
    for (;;) {
        // This is checked before the clock, so a zero length returns 1 even with a zero timeout.
        if (sent == length)
            break;
        const uint32_t elapsed = TickCountMs() - start;
        if (elapsed >= timeoutMs)
            break;
        // Each write may use only the time still left. A write that returns 0 bytes just loops
        // again until the deadline passes.
        const long n = WriteDevice(device, bytes + sent, static_cast<std::size_t>(length - sent),
                                   timeoutMs - elapsed);
        if (n < 0)
            break;
        sent += static_cast<int32_t>(n);
    }
    CloseDevice(device);
    if (written != nullptr)
        *written = sent;
    return sent == length ? 1 : 0;
}
