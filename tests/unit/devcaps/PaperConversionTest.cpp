/*
 * Tests PaperConversion, which reads a model record into ModelData and turns each paper record
 * into a PaperEntry and a PrintableArea. The entry holds sizes, dots, offsets, names, kind flags
 * and split values; the area holds flags and clips. Each conversion case changes Paper(75, 513)
 * and states only how its expected entry differs from StandardEntry, so each case reads as a
 * difference. Model300's default dots and resolutions fill in where the record gives zero.
 */
#include "devcaps/PaperConversion.h"
#include "DevcapsTestRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace qlx::devcaps {
namespace {

using test::Model300;
using test::Paper;
using test::Record;

std::string Text(const std::array<char, PaperEntry::kNameBytes>& name) {
    // The name arrays need not be terminated, so strnlen stops at the array's end.
    return std::string(name.data(), strnlen(name.data(), name.size()));
}

TEST(PaperConversionTest, ModelRecordGivesCodeDefaultsAndResolutions) {
    // Bytes 0 and 1 hold the series and model bytes; the numbers from 92 to 100 are little-endian
    // 16-bit values.
    std::array<uint8_t, kModelRecordBytes> record{};
    record[0] = 0x35;
    record[1] = 0x46;
    const auto put = [&](size_t at, int value) {
        record[at] = static_cast<uint8_t>(value & 0xff);
        record[at + 1] = static_cast<uint8_t>(value >> 8);
    };
    put(92, 672);
    put(94, 343);
    put(96, 259); // nDefaultPaperSize: not kept
    put(98, 300);
    put(100, 600);
    const ModelData model = PaperConversion::ReadModel(ModelRecordView(record));
    EXPECT_EQ(model.seriesByte, 0x35);
    EXPECT_EQ(model.modelByte, 0x46);
    EXPECT_EQ(model.defaultWidthDots, 672);
    EXPECT_EQ(model.defaultLengthDots, 343);
    EXPECT_EQ(model.resolutionX, 300);
    EXPECT_EQ(model.resolutionY, 600);
}

struct KindCase {
    int kind;
    PaperGroup group;
    uint32_t kindFlags;
};

class PaperKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(PaperKindTest, KindChoosesGroupAndFlags) {
    const KindCase c = GetParam();
    // Each kind is checked twice: its group through GroupOfKind, and its flags through a full
    // ToEntry on a paper of that kind.
    EXPECT_EQ(PaperConversion::GroupOfKind(static_cast<uint16_t>(c.kind)), c.group);
    EXPECT_EQ(PaperConversion::ToEntry(Paper(c.kind, 7).View(), Model300()).kindFlags, c.kindFlags);
}

// Kinds 8 and 11 are group A with flags 16, 138 and 139 are group B with 0x40 and 0x50, and 74,
// 75, 76 and 0 are group C; among those only 75 carries 16.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PaperKindTest,
    ::testing::Values(KindCase{8, PaperGroup::A, 16}, KindCase{11, PaperGroup::A, 16},
                      KindCase{138, PaperGroup::B, 0x40}, KindCase{139, PaperGroup::B, 0x50},
                      KindCase{74, PaperGroup::C, 0}, KindCase{75, PaperGroup::C, 16},
                      KindCase{76, PaperGroup::C, 0}, KindCase{0, PaperGroup::C, 0}));

// One conversion: what to change in the standard paper, and the entry expected.
struct ConversionCase {
    const char* name;
    std::function<void(Record&)> change;
    std::function<void(PaperEntry&)> expect; // applied to the standard paper's entry
    // Copied into the model's Y resolution before conversion; one case sets it to 0.
    uint16_t resolutionY = 300;
};

// The entry Paper(75, 513) converts to: the size id appears both as paperSize and
// sizeOrVirtualOffset, the split mark is 1 and kind 75 gives flags 16.
PaperEntry StandardEntry() {
    PaperEntry e;
    e.paperSize = 513;
    e.widthDots = 591;
    e.width = 500;
    e.leftOffsetDots = 18;
    e.printableWidthDots = 555;
    e.printableWidth = 470;
    e.lengthDots = 354;
    e.length = 300;
    e.topOffsetDots = 12;
    e.printableLengthDots = 330;
    e.printableLength = 280;
    e.kindFlags = 16;
    e.sizeOrVirtualOffset = 513;
    e.splitMark = 1;
    return e;
}

class PaperConversionCaseTest : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(PaperConversionCaseTest, EntryHoldsTheConvertedValues) {
    Record record = Paper(75, 513);
    GetParam().change(record);
    PaperEntry expected = StandardEntry();
    GetParam().expect(expected);
    ModelData model = Model300();
    // The Y resolution matters for printable lengths that must be derived from dots.
    model.resolutionY = GetParam().resolutionY;
    const PaperEntry e = PaperConversion::ToEntry(record.View(), model);
    EXPECT_EQ(e.paperSize, expected.paperSize);
    EXPECT_EQ(e.widthDots, expected.widthDots);
    EXPECT_EQ(e.width, expected.width);
    EXPECT_EQ(e.leftOffsetDots, expected.leftOffsetDots);
    EXPECT_EQ(e.printableWidthDots, expected.printableWidthDots);
    EXPECT_EQ(e.printableWidth, expected.printableWidth);
    EXPECT_EQ(e.lengthDots, expected.lengthDots);
    EXPECT_EQ(e.length, expected.length);
    EXPECT_EQ(e.topOffsetDots, expected.topOffsetDots);
    EXPECT_EQ(e.printableLengthDots, expected.printableLengthDots);
    EXPECT_EQ(e.printableLength, expected.printableLength);
    EXPECT_EQ(e.kindFlags, expected.kindFlags);
    EXPECT_EQ(e.sizeOrVirtualOffset, expected.sizeOrVirtualOffset);
    EXPECT_EQ(e.splitMark, expected.splitMark);
}

INSTANTIATE_TEST_SUITE_P(
    Conversions, PaperConversionCaseTest,
    ::testing::Values(
        ConversionCase{"as given", [](Record&) {}, [](PaperEntry&) {}},
        ConversionCase{"zero dots take the model defaults",
                       [](Record& r) { r.U16(200, 0).U16(208, 0); },
                       [](PaperEntry& e) {
                           e.widthDots = 672;
                           e.lengthDots = 343;
                       }},
        // Continuous paper: no length; the printable length follows the default length.
        ConversionCase{"zero printable length from the length and the top offset",
                       [](Record& r) { r.U16(208, 0).U16(210, 0).U16(206, 0).U16(204, 0); },
                       [](PaperEntry& e) {
                           e.lengthDots = 343;
                           e.length = 0;
                           // 343 is the model's default length, minus the 12-dot top offset at
                           // each end, giving 319 dots. The "no vertical resolution" case below
                           // has no resolution to convert with, so its printable length stays 0.
                           e.printableLengthDots = 343 - 2 * 12;
                           e.printableLength = 319 * 254 / 300; // 270, truncated
                       }},
        ConversionCase{"no vertical resolution", [](Record& r) { r.U16(206, 0); },
                       [](PaperEntry& e) { e.printableLength = 0; }, 0},
        ConversionCase{"flag 2 exchanges width and length", [](Record& r) { r.Flags(0x02); },
                       [](PaperEntry& e) {
                           // Flag 0x02 swaps every width field with its length counterpart, and
                           // the left offset with the top one.
                           e.widthDots = 354;
                           e.width = 300;
                           e.leftOffsetDots = 12;
                           e.printableWidthDots = 330;
                           e.printableWidth = 280;
                           e.lengthDots = 591;
                           e.length = 500;
                           e.topOffsetDots = 18;
                           e.printableLengthDots = 555;
                           e.printableLength = 470;
                       }},
        ConversionCase{"group C with a split gives the virtual offset",
                       [](Record& r) { r.U16(226, 0x0102).U16(236, -5); },
                       [](PaperEntry& e) {
                           // -5 stored at 236 reads back as 0xFFFB and replaces the size; the low
                           // byte 2 at 226 gives mark 2 + 1 = 3.
                           e.sizeOrVirtualOffset = 0xFFFB;
                           e.splitMark = 3;
                       }},
        ConversionCase{"split of 255 wraps the mark",
                       [](Record& r) { r.U16(226, 0x00FF).U16(236, 40); },
                       [](PaperEntry& e) {
                           // 255 + 1 wraps to 0 in the 8-bit mark, while 40 still replaces the
                           // size.
                           e.sizeOrVirtualOffset = 40;
                           e.splitMark = 0;
                       }},
        ConversionCase{"group A ignores the split",
                       [](Record& r) { r.Kind(8).U16(226, 4).U16(236, 40); }, [](PaperEntry&) {}}),
    [](const ::testing::TestParamInfo<ConversionCase>& info) {
        // Indices serve as names because the case names contain spaces.
        return std::to_string(info.index);
    });

struct AreaCase {
    uint8_t flags;
    int clip[4];
    uint32_t expected;
};

class PrintableAreaTest : public ::testing::TestWithParam<AreaCase> {};

TEST_P(PrintableAreaTest, FlagsFollowTheClipBitAndTheClipValues) {
    const AreaCase c = GetParam();
    Record r = Paper(75, 513);
    r.Flags(c.flags)
        .U16(228, c.clip[0])
        .U16(230, c.clip[1])
        .U16(232, c.clip[2])
        .U16(234, c.clip[3]);
    const PrintableArea area = PaperConversion::ToArea(r.View());
    EXPECT_EQ(area.flags, c.expected);
    EXPECT_EQ(area.clipLeft, c.clip[0]);
    EXPECT_EQ(area.clipTop, c.clip[1]);
    EXPECT_EQ(area.clipRight, c.clip[2]);
    EXPECT_EQ(area.clipBottom, c.clip[3]);
}

// Flag 0x08 alone gives 0x200, and any nonzero clip, even a negative one, gives 0x1000; 0x08 with
// clips gives 0x1600. Flags 0x17 lack bit 0x08, so only the clip bit is set.
INSTANTIATE_TEST_SUITE_P(Areas, PrintableAreaTest,
                         ::testing::Values(AreaCase{0x00, {0, 0, 0, 0}, 0},
                                           AreaCase{0x08, {0, 0, 0, 0}, 0x200},
                                           AreaCase{0x00, {0, 0, 0, -3}, 0x1000},
                                           AreaCase{0x08, {4, 6, 8, 10}, 0x1600},
                                           AreaCase{0x17, {4, 0, 0, 0}, 0x1000}));

// UTF-16 names become UTF-8 cut at a whole character within 49 bytes: 16 three-byte characters
// make 48, and a 17th would need 51.
TEST(PaperConversionTest, NamesAreCutAtAWholeCharacterWithin49Bytes) {
    Record r = Paper(75, 513);
    // 30 three-byte characters: 90 bytes in UTF-8; 16 of them fit in 49 bytes.
    r.Name(0, std::u16string(30, u'\u20AC'));
    // An unpaired surrogate is no character: it comes out as '?'.
    r.Name(64, std::u16string(u"A") + static_cast<char16_t>(0xD800) + u"B");
    const PaperEntry e = PaperConversion::ToEntry(r.View(), Model300());
    std::string euros;
    for (int i = 0; i < 16; ++i)
        euros += "\xE2\x82\xAC";
    EXPECT_EQ(Text(e.nameMm), euros);
    // Byte 48 still terminates the text after the cut.
    EXPECT_EQ(e.nameMm[48], '\0');
    EXPECT_EQ(Text(e.nameInch), "A?B");

    // Plain text of the longest kind fits whole.
    r.Name(0, std::u16string(31, u'x'));
    // 31 one-byte characters fit whole.
    EXPECT_EQ(Text(PaperConversion::ToEntry(r.View(), Model300()).nameMm), std::string(31, 'x'));
    // A name that fills all 32 units without a terminator stops at the field's end.
    r.Name(64, std::u16string(32, u'y'));
    // With no terminator among the 32 units, conversion stops at the field's end and yields 32
    // bytes.
    EXPECT_EQ(Text(PaperConversion::ToEntry(r.View(), Model300()).nameInch), std::string(32, 'y'));
}

} // namespace
} // namespace qlx::devcaps
