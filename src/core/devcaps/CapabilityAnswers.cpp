/*
 * Answers the printer driver's capability queries from tables loaded earlier. The low 16 bits of
 * the code pick the answer. The model code and the constant need no DEVMODE; every other code
 * reads the caller's resolution factors and far-side bit from it first. Entries are built as
 * fixed-size little-endian byte records and copied back to back into the caller's buffer. With a
 * null buffer, only the number of entries is returned.
 */
#include "devcaps/CapabilityAnswers.h"

#include "devcaps/DevMode.h"

#include <array>
#include <cstring>
#include <string_view>

namespace qlx::devcaps {

namespace {

// Little-endian byte order, written byte by byte whatever the host order.
template <size_t N> void Put16(std::array<uint8_t, N>& bytes, size_t offset, uint16_t value) {
    bytes[offset] = static_cast<uint8_t>(value & 0xff);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 8);
}

template <size_t N> void Put32(std::array<uint8_t, N>& bytes, size_t offset, uint32_t value) {
    for (size_t i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<uint8_t>((value >> (8 * i)) & 0xff);
}

template <size_t N, size_t M>
void PutName(std::array<uint8_t, N>& bytes, size_t offset, const std::array<char, M>& name) {
    std::memcpy(bytes.data() + offset, name.data(), M);
}

template <size_t N>
void PutText(std::array<uint8_t, N>& bytes, size_t offset, size_t field, std::string_view text) {
    // Longer text is cut to field - 1 bytes. Since the record starts zeroed, a zero byte always
    // ends the text within the field.
    const size_t length = text.size() < field ? text.size() : field - 1;
    std::memcpy(bytes.data() + offset, text.data(), length);
}

// Dot values scale in 16 bits, as the driver reads them.
uint16_t Scaled(int value, int factor) {
    // The product wraps modulo 65536: for example, 40000 dots doubled gives 80000, which is stored
    // as 14464.
    return static_cast<uint16_t>(value * factor);
}

uint16_t Read16(const uint8_t* bytes, size_t offset) {
    // Read byte by byte, so the DEVMODE buffer need not be aligned.
    return static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

std::array<uint8_t, kPaperEntryBytes> PaperAnswer(const PaperEntry& paper, const CallerMode& mode) {
    std::array<uint8_t, kPaperEntryBytes> out{};
    // The stored offsets are treated as signed 16-bit values.
    int top = static_cast<int16_t>(paper.topOffsetDots);
    int left = static_cast<int16_t>(paper.leftOffsetDots);
    // Mirroring example: a length of 300 dots, top 10 and printable length 270 make top 300 - 10 -
    // 270 = 20, the margin on the other end.
    if (mode.farSide) {
        top = paper.lengthDots - top - paper.printableLengthDots;
        left = paper.widthDots - left - paper.printableWidthDots;
    }
    Put16(out, 0, paper.paperSize);
    Put16(out, 2, Scaled(paper.lengthDots, mode.yFactor));
    Put16(out, 4, paper.length);
    Put16(out, 6, Scaled(top, mode.yFactor));
    Put16(out, 8, Scaled(paper.printableLengthDots, mode.yFactor));
    Put16(out, 10, 0);
    PutName(out, 12, paper.nameMm);
    PutName(out, 62, paper.nameInch);
    Put16(out, 112, Scaled(paper.widthDots, mode.xFactor));
    Put16(out, 114, paper.width);
    Put16(out, 116, Scaled(left, mode.xFactor));
    Put16(out, 118, Scaled(paper.printableWidthDots, mode.xFactor));
    Put16(out, 120, paper.printableWidth);
    Put16(out, 122, paper.printableLength);
    Put32(out, 124, paper.kindFlags);
    Put16(out, 128, paper.sizeOrVirtualOffset);
    out[130] = paper.splitMark;
    return out;
}

std::array<uint8_t, kAreaEntryBytes> AreaAnswer(const PrintableArea& area, const CallerMode& mode) {
    // The products are computed in int and then cast to 32 bits for the record.
    const auto clip = [](int value, int factor) { return static_cast<uint32_t>(value * factor); };
    const uint32_t left = clip(area.clipLeft, mode.xFactor);
    const uint32_t top = clip(area.clipTop, mode.yFactor);
    const uint32_t right = clip(area.clipRight, mode.xFactor);
    const uint32_t bottom = clip(area.clipBottom, mode.yFactor);
    std::array<uint8_t, kAreaEntryBytes> out{};
    Put32(out, 0, area.flags);
    // Seen from the far side the edges come round: right, bottom, left, top.
    const std::array<uint32_t, 4> order = mode.farSide
                                              ? std::array<uint32_t, 4>{right, bottom, left, top}
                                              : std::array<uint32_t, 4>{left, top, right, bottom};
    for (size_t i = 0; i < order.size(); ++i)
        Put32(out, 4 + 4 * i, order[i]);
    return out;
}

std::array<uint8_t, kLengthChoiceBytes> ChoiceAnswer(const LengthChoice& choice,
                                                     const CallerMode& mode) {
    std::array<uint8_t, kLengthChoiceBytes> out{};
    out[0] = choice.id;
    Put16(out, 1, Scaled(choice.lengthDots, mode.yFactor));
    PutText(out, 3, PaperEntry::kNameBytes, choice.nameMm);
    PutText(out, 53, PaperEntry::kNameBytes, choice.nameInch);
    return out;
}

// Writes one entry after another into the caller's buffer (when there is one) and returns
// their number.
template <typename Each>
uint32_t ListPapers(const CapabilityTables& tables, void* output, size_t entryBytes, Each each) {
    auto* out = static_cast<uint8_t*>(output);
    uint32_t count = 0;
    // `count` keeps running across the groups, so each entry's slot follows the one before it in
    // the B, A, C order. It is counted even when there is no buffer.
    for (const PaperGroup which : CapabilityTables::kAnswerOrder) {
        const CapabilityTables::Group& group = tables.GroupOf(which);
        for (size_t i = 0; i < group.papers.size(); ++i, ++count) {
            if (out != nullptr)
                each(group, i, out + size_t{count} * entryBytes);
        }
    }
    return count;
}

} // namespace

CallerMode CapabilityAnswers::ReadCallerMode(const void* devmode, const ModelData& model) {
    CallerMode mode;
    const auto* bytes = static_cast<const uint8_t*>(devmode);
    // Fields are read at their DEVMODEA offsets from raw bytes rather than through the struct.
    const uint16_t size = Read16(bytes, offsetof(DevModeA, dmSize));
    const uint16_t extra = Read16(bytes, offsetof(DevModeA, dmDriverExtra));
    const auto quality = static_cast<int16_t>(Read16(bytes, offsetof(DevModeA, dmPrintQuality)));
    const auto yResolution = static_cast<int16_t>(Read16(bytes, offsetof(DevModeA, dmYResolution)));
    // Example: with a model resolution of 300 dpi, a dmPrintQuality of 600 gives factor 2, while
    // 300 or any other value gives 1.
    mode.xFactor = quality == 2 * int{model.resolutionX} ? 2 : 1;
    mode.yFactor = yResolution == 2 * int{model.resolutionY} ? 2 : 1;
    // The private data is dmDriverExtra bytes long; a shorter one has no option bits to read.
    if (extra >= kPrivateOptionsOffset + 4) {
        uint32_t options = 0;
        const uint8_t* at = bytes + size + kPrivateOptionsOffset;
        for (size_t i = 0; i < 4; ++i)
            options |= uint32_t{at[i]} << (8 * i);
        mode.farSide = (options & kPrivateOptionFarSide) != 0;
    }
    return mode;
}

uint32_t CapabilityAnswers::Answer(const CapabilityTables* tables, const BuildProfile& build,
                                   uint32_t capability, void* output, const void* devmode) {
    // A failed load leaves no tables, and then every code goes unanswered.
    if (tables == nullptr)
        return kNotAnswered;
    // The high 16 bits of the capability code are ignored.
    const auto which = static_cast<uint16_t>(capability & 0xFFFF);
    const ModelData& model = tables->Model();
    // The series byte goes in the low byte and the model byte in the next one; this code and the
    // constant are answered even without a DEVMODE.
    if (which == code::kModelCode)
        return static_cast<uint32_t>(model.seriesByte) |
               (static_cast<uint32_t>(model.modelByte) << 8);
    if (which == code::kConstant)
        return kConstant269;
    // Every remaining code depends on the caller's mode, so without a DEVMODE it goes unanswered.
    if (devmode == nullptr)
        return kNotAnswered;
    const CallerMode mode = ReadCallerMode(devmode, model);
    switch (which) {
    case code::kPapers:
        return ListPapers(*tables, output, kPaperEntryBytes,
                          [&](const CapabilityTables::Group& group, size_t i, uint8_t* at) {
                              const auto entry = PaperAnswer(group.papers[i], mode);
                              // Only the first kPaperEntryWritten bytes of each 138-byte slot are
                              // written.
                              std::memcpy(at, entry.data(), kPaperEntryWritten);
                          });
    case code::kPrintableAreas:
        return ListPapers(*tables, output, kAreaEntryBytes,
                          [&](const CapabilityTables::Group& group, size_t i, uint8_t* at) {
                              const auto entry = AreaAnswer(group.areas[i], mode);
                              std::memcpy(at, entry.data(), entry.size());
                          });
    case code::kLengthChoices: {
        // Both choices are written, 103 bytes apart, whenever there is a buffer; the count comes
        // back either way.
        if (output != nullptr) {
            auto* out = static_cast<uint8_t*>(output);
            for (size_t i = 0; i < build.lengthChoices.size(); ++i) {
                const auto entry = ChoiceAnswer(build.lengthChoices[i], mode);
                std::memcpy(out + i * kLengthChoiceBytes, entry.data(), entry.size());
            }
        }
        return static_cast<uint32_t>(build.lengthChoices.size());
    }
    // These codes get fixed answers that do not depend on the tables or the mode.
    case code::kTwo:
        return 2;
    case code::kZeroA:
    case code::kZeroB:
        return 0;
    case code::kOne:
        return 1;
    case code::kThree:
        return 3;
    default:
        return kNotAnswered;
    }
}

} // namespace qlx::devcaps
