/*
 * Converts the fixed-size little-endian records of one table into the loader's structures: a
 * 118-byte model record into ModelData, and each 252-byte paper record into a PaperEntry and a
 * PrintableArea. ReadModel has to run first, because ToEntry falls back on the model's default
 * width, length and vertical resolution when a paper leaves them at 0. ToEntry fills those gaps on
 * the record's own axes, then swaps them as a whole when the paper is exchanged, and then converts
 * both names. ToArea reads only the paper record, and no state is kept between calls.
 */
#include "devcaps/PaperConversion.h"

#include "MdtRecordLayout.h"

#include "papers/TextCodec.h"

#include <optional>
#include <string>
#include <utility>

namespace qlx::devcaps {

namespace {

// The records' layout is the MDT library's (docs/compiled-table.md).
namespace model = modelrecord;
namespace paper = paperrecord;

// Byte at offset is the low half and the next byte the high half, so 0x34, 0x12 gives 0x1234. The
// caller must keep offset + 1 inside the span.
uint16_t U16(std::span<const uint8_t> bytes, size_t offset) {
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

// Same 16 bits read as two's complement, so 0xFFFF gives -1; used for the clip values, which may
// be negative.
int16_t I16(std::span<const uint8_t> bytes, size_t offset) {
    return static_cast<int16_t>(U16(bytes, offset));
}

// Kinds 8, 11, 75 and 139 set 16, and kinds 138 and 139 set 0x40, so 139 gets 0x50 and every other
// kind 0. These sets are not the groups: 75 falls in group C, yet it still gets 16.
uint32_t KindFlags(uint16_t kind) {
    uint32_t flags = 0;
    if (kind == 8 || kind == 11 || kind == 75 || kind == 139)
        flags |= 16;
    if (kind == 138 || kind == 139)
        flags |= 0x40;
    return flags;
}

} // namespace

// Copies the fields as stored; ToEntry uses the default sizes and resolutionY as its fallbacks.
ModelData PaperConversion::ReadModel(ModelRecordView record) {
    ModelData data;
    data.seriesByte = record[model::kSeriesByte];
    data.modelByte = record[model::kModelByte];
    data.defaultWidthDots = U16(record, model::kDefaultWidthDots);
    data.defaultLengthDots = U16(record, model::kDefaultLengthDots);
    data.resolutionX = U16(record, model::kResolutionX);
    data.resolutionY = U16(record, model::kResolutionY);
    return data;
}

uint16_t PaperConversion::Kind(PaperRecordView record) {
    return U16(record, paper::kType);
}

PaperGroup PaperConversion::GroupOfKind(uint16_t kind) {
    if (kind == 8 || kind == 11)
        return PaperGroup::A;
    if (kind == 138 || kind == 139)
        return PaperGroup::B;
    return PaperGroup::C;
}

PaperEntry PaperConversion::ToEntry(PaperRecordView record, const ModelData& model) {
    PaperEntry entry;
    const uint16_t kind = Kind(record);
    entry.paperSize = U16(record, paper::kPaperSize);

    uint16_t widthDots = U16(record, paper::kPaperWidthRes);
    if (widthDots == 0)
        widthDots = model.defaultWidthDots;
    uint16_t lengthDots = U16(record, paper::kPaperLengthRes);
    if (lengthDots == 0)
        lengthDots = model.defaultLengthDots;
    uint16_t leftDots = U16(record, paper::kPhysicalOffsetX);
    uint16_t topDots = U16(record, paper::kPhysicalOffsetY);
    uint16_t printableWidthDots = U16(record, paper::kImageAreaWidthRes);
    uint16_t printableLengthDots = U16(record, paper::kImageAreaLengthRes);
    // Worked in dots, before any swap: a length of 800 dots with a top offset of 24 gives 752.
    if (printableLengthDots == 0)
        printableLengthDots = static_cast<uint16_t>(lengthDots - 2 * topDots);
    uint16_t width = U16(record, paper::kPaperWidth);
    uint16_t length = U16(record, paper::kPaperLength);
    uint16_t printableWidth = U16(record, paper::kImageAreaWidth);
    uint16_t printableLength = U16(record, paper::kImageAreaLength);
    // Widened to 32 bits because dots × 254 leaves 16 bits; 752 dots at 203 dpi give 191008 / 203
    // = 940 (94.0 mm), truncated.
    if (printableLength == 0 && model.resolutionY != 0)
        printableLength = static_cast<uint16_t>(uint32_t{printableLengthDots} * 254u /
                                                uint32_t{model.resolutionY});

    // Runs after every fallback, so filled-in values move with their axis, and all five pairs swap
    // together so offsets stay matched to their sizes.
    if ((record[paper::kFlags] & paper::kFlagExchanged) != 0) {
        std::swap(widthDots, lengthDots);
        std::swap(leftDots, topDots);
        std::swap(printableWidthDots, printableLengthDots);
        std::swap(width, length);
        std::swap(printableWidth, printableLength);
    }
    entry.widthDots = widthDots;
    entry.lengthDots = lengthDots;
    entry.leftOffsetDots = leftDots;
    entry.topOffsetDots = topDots;
    entry.printableWidthDots = printableWidthDots;
    entry.printableLengthDots = printableLengthDots;
    entry.width = width;
    entry.length = length;
    entry.printableWidth = printableWidth;
    entry.printableLength = printableLength;

    // Each name field is 64 bytes, that is 32 UTF-16 units.
    entry.nameMm = NameInCodePage(record.subspan<paper::kNameMm, 64>());
    entry.nameInch = NameInCodePage(record.subspan<paper::kNameInch, 64>());
    entry.kindFlags = KindFlags(kind);

    // In group C a nonzero split selects the X virtual offset, and the mark is the split's low
    // byte plus one: split 0 gives 1, 0x0102 gives 3, and a low byte of 0xFF wraps to 0. Groups A
    // and B always carry the paper size and mark 1.
    const uint16_t split = U16(record, paper::kSplit);
    if (GroupOfKind(kind) == PaperGroup::C) {
        entry.sizeOrVirtualOffset =
            split != 0 ? U16(record, paper::kVirtualOffsetX) : entry.paperSize;
        entry.splitMark = static_cast<uint8_t>((split & 0xff) + 1);
    } else {
        entry.sizeOrVirtualOffset = entry.paperSize;
        entry.splitMark = 1;
    }
    return entry;
}

PrintableArea PaperConversion::ToArea(PaperRecordView record) {
    PrintableArea area;
    area.clipLeft = I16(record, paper::kClipLeft);
    area.clipTop = I16(record, paper::kClipTop);
    area.clipRight = I16(record, paper::kClipRight);
    area.clipBottom = I16(record, paper::kClipBottom);
    // 0x200 follows the clip-aware flag alone, 0x1000 any nonzero clip, and 0x400 needs both:
    // aware with clipLeft 5 gives 0x1600, aware with no clip 0x200.
    const bool clipAware = (record[paper::kFlags] & paper::kFlagClipAware) != 0;
    if (clipAware)
        area.flags |= 0x200;
    if (area.clipLeft != 0 || area.clipTop != 0 || area.clipRight != 0 || area.clipBottom != 0) {
        area.flags |= 0x1000;
        if (clipAware)
            area.flags |= 0x400;
    }
    return area;
}

std::array<char, PaperEntry::kNameBytes>
PaperConversion::NameInCodePage(std::span<const uint8_t, 64> units) {
    std::u16string text;
    // Stops at the first zero unit or after 32 units, whichever comes first.
    for (size_t i = 0; i + 1 < units.size(); i += 2) {
        const auto unit = static_cast<char16_t>(units[i] | (units[i + 1] << 8));
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    std::array<char, PaperEntry::kNameBytes> name{};
    size_t used = 0;
    // A surrogate pair is converted as one character so a cut never splits it; the limit of size −
    // 1 leaves at least one zero byte of the zero-initialised array as terminator.
    for (size_t i = 0; i < text.size();) {
        const bool pair = i + 1 < text.size() && text[i] >= 0xD800 && text[i] <= 0xDBFF &&
                          text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
        const size_t take = pair ? 2 : 1;
        const std::optional<std::string> bytes =
            TextCodec::Utf16ToUtf8(std::u16string_view(text).substr(i, take));
        const std::string character = bytes ? *bytes : std::string("?");
        if (used + character.size() > name.size() - 1)
            break; // the next character would not fit whole
        character.copy(name.data() + used, character.size());
        used += character.size();
        i += take;
    }
    return name;
}

} // namespace qlx::devcaps
