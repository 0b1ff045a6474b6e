#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace qlx::platform {

// An open port device (a serial line or a printer device); kNoDevice when none is open.
using DeviceHandle = int;
inline constexpr DeviceHandle kNoDevice = -1;

// Milliseconds from an arbitrary start, wrapping at 2^32 like the tick count the transfer
// deadline is kept in.
uint32_t TickCountMs();

// Opens a serial line for reading and writing, raw, `baudRate` bits per second, 8 data bits,
// no parity, 1 stop bit, DTR raised, without becoming its controlling terminal. The line is
// held exclusively: TIOCEXCL keeps out other openers, and an advisory lock keeps out our own
// programs even when they run as root (whom TIOCEXCL does not stop). Pending input and output
// are discarded. kNoDevice when it cannot be opened, locked or configured.
DeviceHandle OpenSerialDevice(const std::string& path, int baudRate);

// Opens a printer device (a character device or a FIFO) for writing only, without waiting
// for a reader; kNoDevice when it cannot be opened.
DeviceHandle OpenOutputDevice(const std::string& path);

// Writes up to `size` bytes, waiting at most `waitMs` for the device to take any (poll, no
// spinning). Returns the count written (0 when the wait ended without the device taking a
// byte), or -1 when the device failed in a way that waiting will not mend.
long WriteDevice(DeviceHandle handle, const void* data, std::size_t size, uint32_t waitMs);

void CloseDevice(DeviceHandle handle);

} // namespace qlx::platform
