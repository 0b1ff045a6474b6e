#pragma once

#include "devcaps/ModelData.h"
#include "devcaps/PaperConversion.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qlx::devcaps::test {

// A 252-byte paper record as the MDT library hands it out, filled field by field.
struct Record {
    std::array<uint8_t, kPaperRecordBytes> bytes{};

    Record& U16(size_t offset, int value) {
        bytes[offset] = static_cast<uint8_t>(value & 0xff);
        bytes[offset + 1] = static_cast<uint8_t>((value >> 8) & 0xff);
        return *this;
    }
    // Replaces the 64-byte name field at `offset`.
    Record& Name(size_t offset, const std::u16string& text) {
        for (size_t i = 0; i < 64; ++i)
            bytes[offset + i] = 0;
        for (size_t i = 0; i < text.size() && i < 32; ++i)
            U16(offset + 2 * i, text[i]);
        return *this;
    }
    Record& Kind(int kind) { return U16(192, kind); }
    Record& Size(int id) { return U16(194, id); }
    Record& Flags(uint8_t flags) {
        bytes[244] = flags;
        return *this;
    }
    PaperRecordView View() const { return PaperRecordView(bytes); }
};

// A paper of kind `kind` with distinct values in every field the answers read:
// width 500 / 591 dots, printable 470 / 555 dots, length 300 / 354 dots, printable 280 / 330
// dots, offsets 18 and 12 dots.
inline Record Paper(int kind, int id) {
    Record r;
    r.Name(0, u"Label " + std::u16string(1, static_cast<char16_t>(u'0' + id % 10)) + u" mm")
        .Name(64, u"Label in")
        .Kind(kind)
        .Size(id)
        .U16(196, 500) // nPaperWidth
        .U16(198, 470) // nImageAreaWidth
        .U16(200, 591) // nPaperWidthRes
        .U16(202, 555) // nImageAreaWidthRes
        .U16(204, 300) // nPaperLength
        .U16(206, 280) // nImageAreaLength
        .U16(208, 354) // nPaperLengthRes
        .U16(210, 330) // nImageAreaLengthRes
        .U16(212, 18)  // nPhysicalOffsetX
        .U16(214, 12); // nPhysicalOffsetY
    return r;
}

inline ModelData Model300() {
    ModelData model;
    model.seriesByte = 0x35;
    model.modelByte = 0x46;
    model.defaultWidthDots = 672;
    model.defaultLengthDots = 343;
    model.resolutionX = 300;
    model.resolutionY = 300;
    return model;
}

// The records one after another, as read-papers returns them.
inline std::vector<uint8_t> Concatenate(const std::vector<Record>& records) {
    std::vector<uint8_t> bytes;
    for (const Record& r : records)
        bytes.insert(bytes.end(), r.bytes.begin(), r.bytes.end());
    return bytes;
}

} // namespace qlx::devcaps::test
