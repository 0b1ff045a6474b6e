#pragma once

#include <cstdint>

// The driver family's port library (libportio.so): its one entry.
extern "C" {

// Writes `length` bytes from `data` to the printer behind `portName` (as the spooler reports
// it; ':' characters are ignored) within `timeoutMs` milliseconds. `mode` is reserved and 0.
// `*written` (when not null) receives the count written. Nonzero when every byte was
// delivered, 0 otherwise.
int32_t PortIoWrite(int32_t mode, const char* portName, const void* data, int32_t length,
                    int32_t* written, uint32_t timeoutMs);
}
