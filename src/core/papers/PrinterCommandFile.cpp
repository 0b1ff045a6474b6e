/*
 * Builds the printer command file in one string: the 20-byte head with the series and model bytes
 * and a little-endian length, then the printer file unchanged, then the fixed 4-byte tail.
 */
#include "papers/PrinterCommandFile.h"

#include <limits>

namespace qlx {

std::optional<std::string> PrinterCommandFile::Build(uint8_t seriesByte, uint8_t modelByte,
                                                     const std::string& printerFile) {
    // The length field counts the printer file plus the tail, so any size above UINT32_MAX minus 4
    // would wrap; such input gets nothing.
    constexpr uint64_t kLargest = std::numeric_limits<uint32_t>::max() - kTailSize;
    if (static_cast<uint64_t>(printerFile.size()) > kLargest) {
        return std::nullopt;
    }
    const uint32_t length = static_cast<uint32_t>(printerFile.size()) + kTailSize;
    // Example: a 1000-byte printer file gives length 1004 (0x3EC), stored as EC 03 00 00 in bytes
    // 12 to 15.
    const unsigned char head[kHeadSize] = {
        0x1B,
        0x69,
        0x61,
        0x01, // print mode: command
        0x1B,
        0x69,
        0x55,
        0x4F, // upload follows
        0x10,
        seriesByte,
        modelByte,
        0x00,
        static_cast<unsigned char>(length & 0xFF),
        static_cast<unsigned char>((length >> 8) & 0xFF),
        static_cast<unsigned char>((length >> 16) & 0xFF),
        static_cast<unsigned char>((length >> 24) & 0xFF),
        0x00,
        0x00,
        0x00,
        0x00,
    };
    static constexpr unsigned char kTail[kTailSize] = {0x1B, 0x69, 0x61, 0xFF};
    std::string bytes;
    // Reserving the exact total lets the three appends run without reallocating.
    bytes.reserve(kHeadSize + printerFile.size() + kTailSize);
    bytes.append(reinterpret_cast<const char*>(head), kHeadSize);
    bytes.append(printerFile);
    bytes.append(reinterpret_cast<const char*>(kTail), kTailSize);
    return bytes;
}

} // namespace qlx
