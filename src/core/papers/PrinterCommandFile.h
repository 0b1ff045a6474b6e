#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace qlx {

// The printer command file that Save printer file writes: a 20-byte head (print mode
// command, upload command, 0x10, series byte, model byte, 0x00, the printer file's length
// plus 4 as unsigned 32-bit little-endian, four zero bytes), the converter's printer file
// unchanged, and the 4-byte tail 1B 69 61 FF. A printer takes it as it stands.
class PrinterCommandFile {
public:
    static constexpr std::size_t kHeadSize = 20;
    static constexpr std::size_t kTailSize = 4;

    // The whole file for `printerFile`; nothing when the length field cannot hold its size.
    static std::optional<std::string> Build(uint8_t seriesByte, uint8_t modelByte,
                                            const std::string& printerFile);
};

} // namespace qlx
