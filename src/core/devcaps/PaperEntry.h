#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace qlx::devcaps {

// The three groups the papers are sorted into by kind; answers list B, then A, then C.
enum class PaperGroup { A, B, C };

// One table paper as converted at load time, before the caller's factors and far-side view are
// applied. Dots are 16-bit values as the printer driver reads them; sizes are in 0.1 mm.
struct PaperEntry {
    static constexpr size_t kNameBytes = 50;

    uint16_t paperSize = 0;
    uint16_t lengthDots = 0;
    uint16_t length = 0;
    uint16_t topOffsetDots = 0;
    uint16_t printableLengthDots = 0;
    std::array<char, kNameBytes> nameMm{}; // system code page, zero-terminated
    std::array<char, kNameBytes> nameInch{};
    uint16_t widthDots = 0;
    uint16_t width = 0;
    uint16_t leftOffsetDots = 0;
    uint16_t printableWidthDots = 0;
    uint16_t printableWidth = 0;
    uint16_t printableLength = 0;
    uint32_t kindFlags = 0;
    uint16_t sizeOrVirtualOffset = 0; // byte 128 of the answer
    uint8_t splitMark = 0;            // byte 130 of the answer
};

// The printable area of one paper: the answer's flags and the clip values in dots.
struct PrintableArea {
    uint32_t flags = 0;
    int16_t clipLeft = 0;
    int16_t clipTop = 0;
    int16_t clipRight = 0;
    int16_t clipBottom = 0;
};

} // namespace qlx::devcaps
