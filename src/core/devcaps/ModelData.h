#pragma once

#include <cstdint>

namespace qlx::devcaps {

// What the extension keeps of the table's 118-byte model record.
struct ModelData {
    uint8_t seriesByte = 0;         // byte 0; with modelByte the value capability 278 returns
    uint8_t modelByte = 0;          // byte 1
    uint16_t defaultWidthDots = 0;  // byte 92: for a paper whose width in dots is 0
    uint16_t defaultLengthDots = 0; // byte 94: for a paper whose length in dots is 0
    uint16_t resolutionX = 0;       // byte 98, dots per inch
    uint16_t resolutionY = 0;       // byte 100, dots per inch
};

} // namespace qlx::devcaps
