/*
 * Tests CapabilityAnswers::Answer, which answers capability codes from CapabilityTables built out
 * of concatenated paper records, a BuildProfile and the caller's DEVMODE bytes. Listing codes
 * write fixed-size entries into the caller's buffer and return a count, or return only the count
 * when the buffer is null. Other codes return their value directly. The caller's DEVMODE scales
 * dot values by its print quality and Y resolution against the model's 300 dpi, and a bit in its
 * private data mirrors offsets and clips. Entries are read back with little-endian helpers at
 * fixed offsets.
 */
#include "devcaps/CapabilityAnswers.h"
#include "DevcapsTestRecords.h"
#include "devcaps/DevMode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace qlx::devcaps {
namespace {

using test::Model300;
using test::Paper;
using test::Record;

// Little-endian reads matching the layout of the answers; indexing is unchecked, so at plus the
// width must lie inside b.
uint16_t U16(const std::vector<uint8_t>& b, size_t at) {
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    // Each byte is widened to uint32_t before shifting, so the shift by 24 cannot overflow a
    // signed int.
    return uint32_t{b[at]} | (uint32_t{b[at + 1]} << 8) | (uint32_t{b[at + 2]} << 16) |
           (uint32_t{b[at + 3]} << 24);
}

// A DEVMODE with `extra` bytes of private data behind its public part.
std::vector<uint8_t> DevMode(int quality = 0, int yResolution = 0, bool farSide = false,
                             uint16_t extra = 32) {
    // Zero-filled, so the private part stays zero unless the far-side bit is set below.
    std::vector<uint8_t> bytes(sizeof(DevModeA) + extra, 0);
    DevModeA mode{};
    // dmSize tells the reader where the private data starts, and dmDriverExtra how long it is.
    mode.dmSize = sizeof(DevModeA);
    mode.dmDriverExtra = extra;
    mode.dmPrintQuality = static_cast<int16_t>(quality);
    mode.dmYResolution = static_cast<int16_t>(yResolution);
    std::memcpy(bytes.data(), &mode, sizeof mode);
    // The bit is written only when the private part holds the whole 4-byte options word at
    // kPrivateOptionsOffset. Byte +2 of a little-endian word carries bits 16 to 23, so 0x10 there
    // is 0x100000.
    if (farSide && extra >= kPrivateOptionsOffset + 4)
        bytes[sizeof(DevModeA) + kPrivateOptionsOffset + 2] = 0x10; // bit 0x100000
    return bytes;
}

class CapabilityAnswersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Table order C, A, B, C, A, B: the answers list B, A, C, each in table order.
        Record c1 = Paper(75, 601);
        // Only this first group-C paper has flag 0x08 and the clips 4, 6, 8, 10, so its area entry
        // can be picked out.
        c1.Flags(0x08).U16(228, 4).U16(230, 6).U16(232, 8).U16(234, 10);
        const std::vector<Record> records = {
            c1, Paper(8, 401), Paper(138, 301), Paper(74, 602), Paper(11, 402), Paper(139, 302)};
        // The record count 6 must match the number of concatenated records.
        ASSERT_TRUE(tables.Build(Model300(), test::Concatenate(records), 6));
    }

    // A null pointer passes through as null, which is how a caller asks for a count only or gives
    // no DEVMODE.
    uint32_t Ask(uint32_t code, std::vector<uint8_t>* out, const std::vector<uint8_t>* mode) {
        return CapabilityAnswers::Answer(&tables, BuildProfile::Wide(), code,
                                         out != nullptr ? out->data() : nullptr,
                                         mode != nullptr ? mode->data() : nullptr);
    }

    CapabilityTables tables;
};

TEST_F(CapabilityAnswersTest, PapersComeAsGroupsBThenAThenCInTableOrder) {
    const auto mode = DevMode();
    EXPECT_EQ(Ask(257, nullptr, &mode), 6u);
    EXPECT_EQ(Ask(279, nullptr, &mode), 6u);
    // Prefilled with 0xCD, so the loop can check that bytes 131 onward of each entry are left
    // unwritten.
    std::vector<uint8_t> out(6 * kPaperEntryBytes, 0xCD);
    ASSERT_EQ(Ask(257, &out, &mode), 6u);
    // Kinds 138 and 139 are group B (ids 301, 302), 8 and 11 are group A (401, 402), and 75 and 74
    // are group C (601, 602).
    const int sizes[] = {301, 302, 401, 402, 601, 602};
    const int marks[] = {1, 1, 1, 1, 1, 1};
    for (size_t i = 0; i < 6; ++i) {
        const size_t at = i * kPaperEntryBytes;
        EXPECT_EQ(U16(out, at), sizes[i]) << i;
        // The size id appears both at offset 0 and at 128, and byte 130 carries split mark 1 for
        // every paper here.
        EXPECT_EQ(U16(out, at + 128), sizes[i]) << i;
        EXPECT_EQ(out[at + 130], marks[i]) << i;
        EXPECT_EQ(U16(out, at + 10), 0) << i;
        for (size_t tail = 131; tail < kPaperEntryBytes; ++tail)
            EXPECT_EQ(out[at + tail], 0xCD) << "entry " << i << " byte " << tail;
    }
    // Kind flags sit at offset 124: kind 138 gives 0x40, 139 gives 0x50 and 8 gives 16, matching
    // PaperKindTest.
    EXPECT_EQ(U32(out, 0 * kPaperEntryBytes + 124), 0x40u);
    EXPECT_EQ(U32(out, 1 * kPaperEntryBytes + 124), 0x50u);
    EXPECT_EQ(U32(out, 2 * kPaperEntryBytes + 124), 16u);
    // The millimetre name starts at 12 and the inch name at 62; the first entry is paper 301, and
    // 301 % 10 is 1.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data() + 12)), "Label 1 mm");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.data() + 62)), "Label in");

    std::vector<uint8_t> areas(6 * kAreaEntryBytes, 0);
    ASSERT_EQ(Ask(279, &areas, &mode), 6u);
    // Area entries follow the same B, A, C order, so index 4 is the first C paper, the one with
    // flag 0x08 and clips. Its flags come first, then the clips from left at +4 to bottom at +16.
    EXPECT_EQ(U32(areas, 4 * kAreaEntryBytes), 0x1600u); // the C paper with clip values
    EXPECT_EQ(U32(areas, 4 * kAreaEntryBytes + 4), 4u);
    EXPECT_EQ(U32(areas, 4 * kAreaEntryBytes + 16), 10u);
    EXPECT_EQ(U32(areas, 0), 0u);
}

struct ModeCase {
    const char* name;
    int quality;
    int yResolution;
    bool farSide;
    // Expected for the standard paper (width 591, left 18, printable 555; length 354, top 12,
    // printable 330) and the clips 4, 6, 8, 10 (left, top, right, bottom).
    int widthDots, leftDots, printableWidthDots;
    int lengthDots, topDots, printableLengthDots;
    int clip[4];
};

class CallerModeTest : public ::testing::TestWithParam<ModeCase> {};

TEST_P(CallerModeTest, FactorsAndFarSideShapeTheDotValues) {
    const ModeCase c = GetParam();
    Record paper = Paper(75, 601);
    paper.U16(228, 4).U16(230, 6).U16(232, 8).U16(234, 10);
    CapabilityTables tables;
    ASSERT_TRUE(tables.Build(Model300(), test::Concatenate({paper}), 1));
    const auto mode = DevMode(c.quality, c.yResolution, c.farSide);
    std::vector<uint8_t> out(kPaperEntryBytes, 0);
    ASSERT_EQ(
        CapabilityAnswers::Answer(&tables, BuildProfile::Wide(), 257, out.data(), mode.data()), 1u);
    // Width-side dot values sit at 112 to 118 and length-side ones at 2 to 8; the offsets are read
    // as signed.
    EXPECT_EQ(U16(out, 112), c.widthDots);
    EXPECT_EQ(static_cast<int16_t>(U16(out, 116)), c.leftDots);
    EXPECT_EQ(U16(out, 118), c.printableWidthDots);
    EXPECT_EQ(U16(out, 2), c.lengthDots);
    EXPECT_EQ(static_cast<int16_t>(U16(out, 6)), c.topDots);
    EXPECT_EQ(U16(out, 8), c.printableLengthDots);
    // Sizes in 0.1 mm never scale.
    EXPECT_EQ(U16(out, 114), 500);
    EXPECT_EQ(U16(out, 4), 300);
    EXPECT_EQ(U16(out, 120), 470);
    EXPECT_EQ(U16(out, 122), 280);

    std::vector<uint8_t> area(kAreaEntryBytes, 0);
    ASSERT_EQ(
        CapabilityAnswers::Answer(&tables, BuildProfile::Wide(), 279, area.data(), mode.data()),
        1u);
    // Nonzero clips without flag 0x08 give 0x1000, as in PrintableAreaTest.
    EXPECT_EQ(U32(area, 0), 0x1000u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<int32_t>(U32(area, 4 + 4 * i)), c.clip[i]) << i;
}

// Worked rows: quality 600 against 300 dpi doubles the width side, so 591 becomes 1182, 18 becomes
// 36 and the left and right clips become 8 and 16. A Y resolution of 600 doubles the length side
// and the top and bottom clips. Quality 1200 with 150 leaves every value as given.
INSTANTIATE_TEST_SUITE_P(
    Modes, CallerModeTest,
    ::testing::Values(
        ModeCase{"plain", 300, 300, false, 591, 18, 555, 354, 12, 330, {4, 6, 8, 10}},
        ModeCase{"double x", 600, 300, false, 1182, 36, 1110, 354, 12, 330, {8, 6, 16, 10}},
        ModeCase{"double y", 300, 600, false, 591, 18, 555, 708, 24, 660, {4, 12, 8, 20}},
        ModeCase{"other quality", 1200, 150, false, 591, 18, 555, 354, 12, 330, {4, 6, 8, 10}},
        // Far side: left = 591 - 18 - 555, top = 354 - 12 - 330; clips right, bottom, left, top.
        ModeCase{"far side", 0, 0, true, 591, 18, 555, 354, 12, 330, {8, 10, 4, 6}},
        ModeCase{
            "far side doubled", 600, 600, true, 1182, 36, 1110, 708, 24, 660, {16, 20, 8, 12}}),
    [](const ::testing::TestParamInfo<ModeCase>& info) {
        // Spaces are replaced because gtest accepts only letters, digits and underscores in
        // parameter names.
        std::string name = info.param.name;
        for (char& ch : name)
            ch = ch == ' ' ? '_' : ch;
        return name;
    });

TEST(CallerModeTest, FarSideMirrorsTheOffsets) {
    // The table of cases above reuses the offsets; here they differ from their mirror.
    Record paper = Paper(75, 601);
    // X offset 30 and Y offset 5 make the mirrored values differ from the given ones.
    paper.U16(212, 30).U16(214, 5);
    CapabilityTables tables;
    ASSERT_TRUE(tables.Build(Model300(), test::Concatenate({paper}), 1));
    const auto mode = DevMode(600, 0, true);
    std::vector<uint8_t> out(kPaperEntryBytes, 0);
    CapabilityAnswers::Answer(&tables, BuildProfile::Wide(), 257, out.data(), mode.data());
    // Mirrored left 591 - 30 - 555 = 6 is doubled by quality 600 to 12; the top is mirrored to 354
    // - 5 - 330 = 19 and not scaled, since the Y resolution is 0.
    EXPECT_EQ(static_cast<int16_t>(U16(out, 116)), (591 - 30 - 555) * 2);
    EXPECT_EQ(static_cast<int16_t>(U16(out, 6)), 354 - 5 - 330);
}

TEST(CallerModeTest, FarSideBitIsReadOnlyFromPrivateDataLongEnoughToHoldIt) {
    const ModelData model = Model300();
    // 26 private bytes are enough for DevMode to set the bit, and ReadCallerMode finds it.
    EXPECT_TRUE(CapabilityAnswers::ReadCallerMode(DevMode(0, 0, true, 26).data(), model).farSide);
    auto shortPrivate = DevMode(0, 0, false, 26);
    shortPrivate[sizeof(DevModeA) + kPrivateOptionsOffset + 2] = 0x10;
    // Shrinking dmDriverExtra to 25 leaves the same bit unread, because the options word no longer
    // fits whole inside the private data.
    reinterpret_cast<DevModeA*>(shortPrivate.data())->dmDriverExtra = 25;
    EXPECT_FALSE(CapabilityAnswers::ReadCallerMode(shortPrivate.data(), model).farSide);
    // The private data starts at dmSize, wherever that is.
    auto moved = DevMode(0, 0, false, 64);
    // dmSize 148 moves the start of the private data, and the bit placed relative to 148 is found.
    reinterpret_cast<DevModeA*>(moved.data())->dmSize = 148;
    reinterpret_cast<DevModeA*>(moved.data())->dmDriverExtra = 72;
    moved[148 + kPrivateOptionsOffset + 2] = 0x10;
    EXPECT_TRUE(CapabilityAnswers::ReadCallerMode(moved.data(), model).farSide);
}

struct CodeCase {
    uint32_t code;
    uint32_t withoutDevMode;
    uint32_t withDevMode;
};

class CapabilityCodeTest : public CapabilityAnswersTest,
                           public ::testing::WithParamInterface<CodeCase> {};

TEST_P(CapabilityCodeTest, CodeAnswersWithAndWithoutDevMode) {
    const CodeCase c = GetParam();
    const auto mode = DevMode();
    // 64 bytes of 0xCD; the codes in this table produce no output, so the buffer must come back
    // unchanged.
    std::vector<uint8_t> buffer(64, 0xCD);
    // Without a DEVMODE some codes still answer and the rest give kNotAnswered; passing a buffer
    // changes neither result.
    EXPECT_EQ(Ask(c.code, nullptr, nullptr), c.withoutDevMode);
    EXPECT_EQ(Ask(c.code, &buffer, nullptr), c.withoutDevMode);
    EXPECT_EQ(Ask(c.code, nullptr, &mode), c.withDevMode);
    EXPECT_EQ(Ask(c.code, &buffer, &mode), c.withDevMode);
    EXPECT_EQ(buffer, std::vector<uint8_t>(64, 0xCD)) << "codes without output write nothing";
    // Once the load failed nothing is answered, not even the model code.
    EXPECT_EQ(
        CapabilityAnswers::Answer(nullptr, BuildProfile::Wide(), c.code, nullptr, mode.data()),
        kNotAnswered);
}

// 278 gives 0x4635, the model byte 0x46 above the series byte 0x35 of Model300. The upper 16 bits
// of a code are ignored, as the rows with 0xABCD0000 and 0x10000 show. Codes 1, 256, 272, 277 and
// 281 get no answer either way.
INSTANTIATE_TEST_SUITE_P(
    Codes, CapabilityCodeTest,
    ::testing::Values(
        CodeCase{278, 0x4635, 0x4635}, CodeCase{0xABCD0000u | 278, 0x4635, 0x4635},
        CodeCase{269, 0x309120E3, 0x309120E3}, CodeCase{271, kNotAnswered, 2},
        CodeCase{276, kNotAnswered, 1}, CodeCase{280, kNotAnswered, 3},
        CodeCase{274, kNotAnswered, 0}, CodeCase{275, kNotAnswered, 0},
        CodeCase{0x10000u | 280, kNotAnswered, 3}, CodeCase{1, kNotAnswered, kNotAnswered},
        CodeCase{256, kNotAnswered, kNotAnswered}, CodeCase{272, kNotAnswered, kNotAnswered},
        CodeCase{277, kNotAnswered, kNotAnswered}, CodeCase{281, kNotAnswered, kNotAnswered}));

TEST_F(CapabilityAnswersTest, ListingCodesNeedADevMode) {
    // These three codes fill entry lists, and they refuse even a count request when no DEVMODE is
    // given.
    for (const uint32_t code : {257u, 270u, 279u})
        EXPECT_EQ(Ask(code, nullptr, nullptr), kNotAnswered) << code;
}

// Code 270 gives two length choices, whose dot values depend on the build profile and double when
// the Y resolution is 600.
TEST(LengthChoicesTest, EachBuildHasItsOwnChoices) {
    CapabilityTables tables;
    ASSERT_TRUE(tables.Build(Model300(), test::Concatenate({Paper(75, 1)}), 1));
    struct Expected {
        const BuildProfile* build;
        int first, second;
    };
    for (const Expected& e :
         {Expected{&BuildProfile::Wide(), 35, 1500}, Expected{&BuildProfile::Narrow(), 24, 1015}}) {
        for (const int yFactor : {1, 2}) {
            const auto mode = DevMode(0, 300 * yFactor);
            EXPECT_EQ(CapabilityAnswers::Answer(&tables, *e.build, 270, nullptr, mode.data()), 2u);
            // Each entry is a value byte, dots at +1, and millimetre and inch texts at +3 and +53,
            // so the second entry starts at 103; 8 spare bytes catch overruns.
            std::vector<uint8_t> out(2 * kLengthChoiceBytes + 8, 0xCD);
            ASSERT_EQ(CapabilityAnswers::Answer(&tables, *e.build, 270, out.data(), mode.data()),
                      2u);
            EXPECT_EQ(out[0], 3);
            EXPECT_EQ(U16(out, 1), e.first * yFactor);
            EXPECT_STREQ(reinterpret_cast<const char*>(out.data() + 3), "3 mm");
            EXPECT_STREQ(reinterpret_cast<const char*>(out.data() + 53), "0.12 \"");
            EXPECT_EQ(out[103], 127);
            EXPECT_EQ(U16(out, 104), e.second * yFactor);
            EXPECT_STREQ(reinterpret_cast<const char*>(out.data() + 106), "127 mm");
            EXPECT_STREQ(reinterpret_cast<const char*>(out.data() + 156), "5 \"");
            // Byte 206 lies just past the second entry.
            EXPECT_EQ(out[206], 0xCD); // nothing past the two entries
        }
    }
}

} // namespace
} // namespace qlx::devcaps
