#pragma once

#include "devcaps/ModelData.h"
#include "devcaps/PaperEntry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qlx::devcaps {

constexpr size_t kModelRecordBytes = 118;
constexpr size_t kPaperRecordBytes = 252;

using ModelRecordView = std::span<const uint8_t, kModelRecordBytes>;
using PaperRecordView = std::span<const uint8_t, kPaperRecordBytes>;

// Turns the records the MDT library returns into what the answers are made of.
class PaperConversion {
public:
    static ModelData ReadModel(ModelRecordView record);

    // The kind (16-bit value at byte 192) chooses the group: 8 and 11 A, 138 and 139 B, any
    // other kind (74 continuous and 75 labels among them) C.
    static uint16_t Kind(PaperRecordView record);
    static PaperGroup GroupOfKind(uint16_t kind);

    // Width and length fall back to the model's defaults when a paper gives 0 dots; a
    // printable length of 0 becomes the length less twice the top offset (in 0.1 mm: the
    // printable dots at the vertical resolution, 0 when the model has none). With flag bit 2
    // width and length, with their offsets and printable sizes, are taken exchanged.
    static PaperEntry ToEntry(PaperRecordView record, const ModelData& model);
    static PrintableArea ToArea(PaperRecordView record);

    // The UTF-16 name of 32 units as the system code page's bytes, cut at a whole character
    // so that at most 49 bytes and the terminator fill the 50-byte field. A unit that is no
    // character (an unpaired surrogate) comes out as '?'.
    static std::array<char, PaperEntry::kNameBytes>
    NameInCodePage(std::span<const uint8_t, 64> units);
};

} // namespace qlx::devcaps
