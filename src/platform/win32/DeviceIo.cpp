/*
 * Opens, writes and closes printer and serial devices through the Win32 file API, handing each
 * device around as a C runtime descriptor. Adopt turns a raw handle into that descriptor and
 * HandleOf turns it back, so the _close in CloseDevice also releases the system handle. A serial
 * device is set to 8 data bits, no parity, one stop bit and no flow control, with DTR and RTS
 * raised and its buffers purged. WriteDevice makes one bounded write per call and reports how much
 * went out.
 */
#include "platform/DeviceIo.h"

#include "WindowsText.h"

#include <io.h>

namespace qlx::platform {

namespace {

// A device handle travels as the C runtime's number for it, which closing releases.
DeviceHandle Adopt(HANDLE device) {
    if (device == INVALID_HANDLE_VALUE)
        return kNoDevice;
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(device), 0);
    if (descriptor < 0) {
        // Ownership passes to the descriptor only on success, so the raw handle is closed here
        // when adoption fails.
        CloseHandle(device);
        return kNoDevice;
    }
    return descriptor;
}

HANDLE HandleOf(DeviceHandle handle) {
    // A negative number maps straight to INVALID_HANDLE_VALUE without asking the C runtime.
    return handle < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(_get_osfhandle(handle));
}

} // namespace

uint32_t TickCountMs() {
    // Truncated to 32 bits, so the value wraps about every 49.7 days; differences taken in
    // uint32_t still come out right across one wrap.
    return static_cast<uint32_t>(GetTickCount64());
}

// A serial port is opened exclusively by the system itself (no sharing mode).
DeviceHandle OpenSerialDevice(const std::string& path, int baudRate) {
    HANDLE device = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (device == INVALID_HANDLE_VALUE)
        return kNoDevice;
    DCB line{};
    line.DCBlength = sizeof line;
    // Starts from the port's current settings, so fields not set below keep their values.
    if (!GetCommState(device, &line)) {
        CloseHandle(device);
        return kNoDevice;
    }
    line.BaudRate = static_cast<DWORD>(baudRate);
    line.ByteSize = 8;
    line.Parity = NOPARITY;
    line.StopBits = ONESTOPBIT;
    line.fBinary = TRUE;
    line.fParity = FALSE;
    line.fOutxCtsFlow = FALSE;
    line.fOutxDsrFlow = FALSE;
    line.fDtrControl = DTR_CONTROL_ENABLE;
    line.fRtsControl = RTS_CONTROL_ENABLE;
    line.fOutX = FALSE;
    line.fInX = FALSE;
    if (!SetCommState(device, &line)) {
        CloseHandle(device);
        return kNoDevice;
    }
    // Drops anything queued or in flight from before this open.
    PurgeComm(device, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);
    return Adopt(device);
}

DeviceHandle OpenOutputDevice(const std::string& path) {
    return Adopt(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

long WriteDevice(DeviceHandle handle, const void* data, std::size_t size, uint32_t waitMs) {
    const HANDLE device = HandleOf(handle);
    if (device == INVALID_HANDLE_VALUE)
        return -1;
    // A serial line gives up after `waitMs` without taking anything; other devices take the
    // bytes or fail.
    COMMTIMEOUTS timeouts{};
    // This call succeeds only for a communications device, so other devices keep their own timing.
    if (GetCommTimeouts(device, &timeouts)) {
        timeouts.WriteTotalTimeoutMultiplier = 0;
        // Zero in both write time-out fields would mean no time-out at all, so a wait of 0 becomes
        // 1 ms.
        timeouts.WriteTotalTimeoutConstant = waitMs == 0 ? 1 : waitMs;
        SetCommTimeouts(device, &timeouts);
    }
    // At most 64 KiB per call: for 100000 bytes, 65536 are written now and the returned count
    // shows that the rest remain.
    const DWORD chunk = size > 0x10000 ? 0x10000 : static_cast<DWORD>(size);
    DWORD written = 0;
    if (!WriteFile(device, data, chunk, &written, nullptr))
        return written > 0 ? static_cast<long>(written) : -1;
    return static_cast<long>(written);
}

void CloseDevice(DeviceHandle handle) {
    // Negative handles are skipped, so the result of a failed open can be closed without a check.
    if (handle >= 0)
        _close(handle);
}

} // namespace qlx::platform
