/*
 * Tests reading and writing the INI-style source text of a paper table. LoadSourceFile reads a
 * header and Paper sections into PaperDef records, with a status for each section.
 * ReadPaperSection reads one section from an IniDocument. WritePaperSection, FormatSourceText and
 * WriteSourceFile produce text that must read back equal. The helpers write a test paper with
 * WritePaperSection and then change or drop one key, so each case differs by exactly one line.
 * Cases cover required and optional keys, numbers cut to field width, reserved_12_ turning a
 * die-cut paper into a black mark, key look-up in any case and order, length limits, and writer
 * refusals that leave the former file in place.
 */
#include "papers/MdtSource.h"
#include "papers/SourceKeys.h"

#include "support/FakeStrings.h"
#include "support/Papers.h"
#include "support/RecordingSink.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cctype>

namespace qlx {
namespace {

using testing::DataPath;
using testing::ReadText;
using testing::Utf8;

// Collects addresses into the vector passed in. The pointers stay valid only while that vector
// lives and is not resized.
std::vector<const PaperDef*> Pointers(const std::vector<PaperDef>& papers) {
    std::vector<const PaperDef*> result;
    for (const auto& paper : papers) {
        result.push_back(&paper);
    }
    return result;
}

// A source text whose Paper00 is `paper` with one line replaced (or dropped when value is
// null), for the cases that need a single odd key.
std::string SectionWith(const std::string& key, const char* value,
                        const PaperDef& paper = testing::MakeSourcePaper("P", 513)) {
    std::string text = "[Version]\r\n";
    EXPECT_TRUE(WritePaperSection(paper, 0, text));
    // The leading CRLF anchors the match to the start of a line, so a key whose name ends another
    // key's name is never hit.
    const std::string prefix = "\r\n" + key + "=";
    const std::size_t at = text.find(prefix);
    EXPECT_NE(at, std::string::npos) << key;
    const std::size_t end = text.find("\r\n", at + 2);
    // The range runs from the CRLF before the key up to the CRLF that ends its line. Replacing it
    // with nothing therefore removes the line without leaving a blank one.
    text.replace(at, end - at, value != nullptr ? prefix + value : std::string());
    return text;
}

// Reads section 0 and checks its status, printing the reader's problem text on a mismatch. The
// paper is returned whatever the status.
PaperDef ReadOnly(const std::string& text, PaperReadStatus expected = PaperReadStatus::Loaded) {
    PaperDef paper;
    const auto result = ReadPaperSection(IniDocument(text), 0, false, paper);
    EXPECT_EQ(result.status, expected) << result.problem;
    return paper;
}

TEST(MdtSourceTest, ReadsUserFileWithBlackMarkAndProtectedPapers) {
    // The flag passed here appears as bPreset on each paper read: 0 here, and 1 where the load
    // passes true.
    const SourceFile file = LoadSourceFile(DataPath("papers/user.txt"), false);
    ASSERT_TRUE(file.readable);
    EXPECT_TRUE(file.headerOk) << file.headerProblem;
    EXPECT_EQ(file.header.dmDeviceName, "LT-5300E");
    EXPECT_EQ(file.header.OutputFileName, "qlx530eed.mdt");
    // The [Model] entries are kept as ordered pairs in file order, not sorted, and an entry with
    // an empty value is kept too.
    ASSERT_EQ(file.header.modelSection.size(), 18u);
    EXPECT_EQ(file.header.modelSection.front().first, "zFirstExtra");
    EXPECT_EQ(file.header.modelSection[5].first, "aMiddleExtra");
    EXPECT_EQ(file.header.modelSection.back(),
              (std::pair<std::string, std::string>{"LastExtra", ""}));

    ASSERT_EQ(file.papers.size(), 4u);
    ASSERT_EQ(file.sections.size(), 4u);
    const PaperDef& plain = file.papers[0];
    EXPECT_EQ(Utf8(plain.szPaperName_mm), "Shipping 50x30 mm");
    EXPECT_EQ(plain.nType, kTypeDieCut);
    EXPECT_EQ(plain.nPhysicalOffsetY, -12);
    EXPECT_EQ(plain.nClipInfoRight, 2);
    EXPECT_EQ(plain.nClipInfoTop, 3);
    EXPECT_EQ(std::string(plain.nCompatiblePaperSizes.data()), "257,258");
    EXPECT_EQ(plain.bPreset, 0);

    const PaperDef& mark = file.papers[1];
    EXPECT_EQ(mark.nType, kTypeBlackMark); // 75 in the file, flag 2
    // As in the reserved_12_ cases, two numbers combine as low + 256 * high.
    EXPECT_EQ(mark.nMarkOffset, 10 + 256);
    EXPECT_EQ(mark.nMarkWidth, 48);

    const PaperDef& locked = file.papers[2];
    EXPECT_EQ(locked.bProtected, 1);
    // Bit 10 (0x400) is set on this protected paper; the writer test below derives that bit from
    // bProtected.
    EXPECT_EQ(locked.dwPaperAbility01, 0x402u);
    EXPECT_EQ(locked.byEnergyRank, 255);

    EXPECT_EQ(file.papers[3].nType, kTypeContinuous);
    // szSizeIN reads as a single space, the same value a missing key gives in the next test.
    EXPECT_EQ(file.papers[3].szSizeIN, " ");
}

// A missing optional key loads with a default. A missing required key fails only its own section,
// which is still listed, with a problem text that starts with the section name and line.
TEST(MdtSourceTest, MissingSizeInchLoadsMissingMediaAttributeStops) {
    const SourceFile file = LoadSourceFile(DataPath("papers/missing_keys.txt"), true);
    ASSERT_EQ(file.papers.size(), 1u);
    EXPECT_TRUE(file.headerOk) << file.headerProblem;
    EXPECT_EQ(file.papers[0].szSizeIN, " ");
    EXPECT_EQ(file.papers[0].nPaperWidth, 500); // written 0x1F4
    EXPECT_EQ(file.papers[0].nPaperSize, 513);  // key spelled in capitals
    EXPECT_EQ(file.papers[0].bPreset, 1);
    ASSERT_EQ(file.sections.size(), 2u);
    EXPECT_TRUE(file.sections[0].loaded);
    EXPECT_FALSE(file.sections[1].loaded);
    EXPECT_NE(file.sections[1].problem.find("missing required key MediaAtrInfo"), std::string::npos)
        << file.sections[1].problem;
    // Line numbers count in the file's bytes as read.
    EXPECT_EQ(file.sections[1].problem.rfind("[Paper01] (line 90): ", 0), 0u)
        << file.sections[1].problem;
}

TEST(MdtSourceTest, NameOf31CharactersLoadsAnd32Stops) {
    const SourceFile file = LoadSourceFile(DataPath("papers/name_limits.txt"), false);
    ASSERT_EQ(file.papers.size(), 1u);
    // A name at the 31-character limit loads. The following section, with 32 characters, fails
    // without stopping the rest of the file.
    EXPECT_EQ(Utf8(file.papers[0].szPaperName_mm), std::string(31, 'A'));
    EXPECT_EQ(TextCodec::View(file.papers[0].szPaperName_inch).size(), 31u); // 62 bytes of UTF-8
    ASSERT_EQ(file.sections.size(), 2u);
    EXPECT_NE(file.sections[1].problem.find("szPaperName_mm is longer than 31 characters"),
              std::string::npos)
        << file.sections[1].problem;

    // The inch strings hold 15.
    ReadOnly(SectionWith("szPaperWidthString_inch", "123456789012345"));
    // One character over the limit fails the whole section rather than being cut.
    ReadOnly(SectionWith("szPaperLengthString_inch", "1234567890123456"), PaperReadStatus::Failed);
}

TEST(MdtSourceTest, NameThatIsNotUtf8IsLeftOutAndLoadingGoesOn) {
    const SourceFile file = LoadSourceFile(DataPath("papers/bad_utf8.txt"), false);
    ASSERT_EQ(file.sections.size(), 3u);
    // The bad section is reported but not loaded. Only loaded sections enter papers, so the
    // section after it becomes papers[1].
    EXPECT_FALSE(file.sections[1].loaded);
    EXPECT_NE(file.sections[1].problem.find("not valid UTF-8"), std::string::npos);
    ASSERT_EQ(file.papers.size(), 2u);
    EXPECT_EQ(Utf8(file.papers[1].szPaperName_mm), "After mm");
}

TEST(MdtSourceTest, RequiredKeysStopTheSection) {
    // Dropping any key in this first list fails the section and names the key in the problem text.
    // Dropping any key in the second list still loads.
    for (const char* key :
         {"szPaperName_mm", "szPaperName_inch", "szPaperWidthString_inch",
          "szPaperLengthString_inch", "byReserved001", "nCompatiblePaperSizes", "nSensorID",
          "wPafMediaID", "szSizeMM", "MediaAtrInfo", "reserved_12_"}) {
        PaperDef paper;
        const auto result =
            ReadPaperSection(IniDocument(SectionWith(key, nullptr)), 0, false, paper);
        EXPECT_EQ(result.status, PaperReadStatus::Failed) << key;
        EXPECT_NE(result.problem.find(key), std::string::npos) << result.problem;
    }
    for (const char* key : {"nType", "nPaperWidth", "dwPaperAbility01", "byEnergyRank",
                            "markNoChkValu", "szSizeIN"}) {
        ReadOnly(SectionWith(key, nullptr));
    }
    // A dropped nType reads as 0.
    EXPECT_EQ(ReadOnly(SectionWith("nType", nullptr)).nType, 0);
}

// One numeric case: the key, the text after '=', and the value expected once it is stored in the
// field's width.
struct NumberCase {
    const char* key;
    const char* text;
    int64_t expected;
};

class NumericKeyTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumericKeyTest, ParsesAndStoresInFieldWidth) {
    const auto& c = GetParam();
    const PaperDef paper = ReadOnly(SectionWith(c.key, c.text));
    const std::string key = c.key;
    int64_t actual = 0;
    // Maps the key name to its field, widening to int64_t so that signed and unsigned fields
    // compare alike.
    if (key == "nPaperWidth") {
        actual = paper.nPaperWidth;
    } else if (key == "wPinOffsetLeft") {
        actual = paper.wPinOffsetLeft;
    } else if (key == "byEnergyRank") {
        actual = paper.byEnergyRank;
    } else if (key == "dwPaperAbility02") {
        actual = paper.dwPaperAbility02;
    }
    EXPECT_EQ(actual, c.expected) << c.key << "=" << c.text;
}

// Numbers take decimal or 0x/0X hex, stop at the first non-digit, and read as 0 when empty or not
// numeric. Only the field's low bits are kept. 70000 is 0x11170, whose low 16 bits 0x1170 are
// 4464. 0x12345 keeps 0x2345, 0xffff in a signed 16-bit field is -1, -1 in an unsigned 16-bit
// field is 65535, and 300 in a byte is 300 - 256 = 44.
INSTANTIATE_TEST_SUITE_P(
    Cases, NumericKeyTest,
    ::testing::Values(
        NumberCase{"nPaperWidth", "123", 123}, NumberCase{"nPaperWidth", "-5", -5},
        NumberCase{"nPaperWidth", "0x1F", 31}, NumberCase{"nPaperWidth", "0X10", 16},
        NumberCase{"nPaperWidth", "12abc", 12}, NumberCase{"nPaperWidth", "", 0},
        NumberCase{"nPaperWidth", "abc", 0}, NumberCase{"nPaperWidth", "70000", 4464},
        NumberCase{"nPaperWidth", "0x12345", 0x2345}, NumberCase{"nPaperWidth", "0xffff", -1},
        NumberCase{"nPaperWidth", "99999999999999999999", -1 /* wraps, never traps */},
        NumberCase{"wPinOffsetLeft", "-1", 65535}, NumberCase{"byEnergyRank", "300", 44},
        NumberCase{"dwPaperAbility02", "0xFFFFFFFF", 0xFFFFFFFFll},
        NumberCase{"dwPaperAbility02", "-1", 0xFFFFFFFFll}));

// One reserved_12_ case: the nType and reserved_12_ written, then the nType, mark offset and mark
// width expected back.
struct ReservedCase {
    const char* label;
    int16_t fileType;
    std::string reserved;
    int16_t nType;
    int16_t offset;
    int16_t width;
};

class Reserved12Test : public ::testing::TestWithParam<ReservedCase> {};

TEST_P(Reserved12Test, GivesMarkAndKind) {
    const auto& c = GetParam();
    PaperDef written = testing::MakeSourcePaper("R", 513);
    written.nType = c.fileType;
    written.reserved_12_ = c.reserved;
    std::string text;
    ASSERT_TRUE(WritePaperSection(written, 0, text));
    // The case's values go through the writer first, so each case tests the writer and the reader
    // together.
    const PaperDef paper = ReadOnly(text);
    EXPECT_EQ(paper.nType, c.nType);
    // The offset is numbers three and four and the width is numbers five and six, each as low +
    // 256 * high kept in 16 bits. So 3,4 gives 1027, and a saturated 0x7fffffff keeps 0xffff,
    // which is -1.
    EXPECT_EQ(paper.nMarkOffset, c.offset);
    EXPECT_EQ(paper.nMarkWidth, c.width);
}

// The seventh number picks the kind: 2 on a die-cut paper (75) makes it a black mark (76). A 1, a
// continuous paper (74), unreadable text, or a flag beyond the first 100 characters keeps the
// written type. Empty numbers count as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Reserved12Test,
    ::testing::Values(
        ReservedCase{"black_mark", 75, "0,0,3,4,5,6,2,0,0,0,0,0", 76, 3 + 4 * 256, 5 + 6 * 256},
        ReservedCase{"die_cut", 75, "0,0,0,0,0,0,1,0,0,0,0,0", 75, 0, 0},
        ReservedCase{"empty_numbers", 75, ",,-1,,,,2", 76, -1, 0},
        ReservedCase{"negative_offset", 75, "1,2,-12,-1,0,0,0", 75, -12 - 256, 0},
        ReservedCase{"continuous_keeps_kind", 74, "0,0,0,0,0,0,2,0,0,0,0,0", 74, 0, 0},
        ReservedCase{"flag_past_100_chars", 75, std::string(100, ' ') + "0,0,0,0,0,0,2", 75, 0, 0},
        ReservedCase{"garbage", 75, "x,y,z", 75, 0, 0},
        // Read as the editor reads the field: any blank before a number, as atoi skips it.
        ReservedCase{"vertical_tab_blank", 75, "0,0,\v7,0,0,0, 2", 76, 7, 0},
        // Too large numbers saturate at the int32_t limits: 0x7fffffff and -0x80000000.
        ReservedCase{"saturated", 75, "0,0,99999999999,0,-99999999999,0,2", 76, -1, 0}),
    [](const ::testing::TestParamInfo<ReservedCase>& info) {
        return std::string(info.param.label);
    });

TEST(MdtSourceTest, WriterOutputMatchesTheCheckedInFileAndReadsBackEqual) {
    const SourceFile file = LoadSourceFile(DataPath("papers/user.txt"), false);
    ASSERT_EQ(file.papers.size(), 4u);
    // Formatting the loaded file must match the checked-in text byte for byte. Writing to disk
    // must give the same bytes, and reading them back must equal the header and papers first read.
    const auto text = FormatSourceText(file.header, Pointers(file.papers));
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, ReadText(DataPath("papers/user.expected.txt")));

    testing::ScratchFolder dir;
    ASSERT_TRUE(WriteSourceFile(dir / "out.txt", file.header, file.papers));
    EXPECT_EQ(ReadText(dir / "out.txt"), *text);
    const SourceFile again = LoadSourceFile(dir / "out.txt", false);
    EXPECT_TRUE(again.headerOk);
    EXPECT_EQ(again.header, file.header);
    EXPECT_EQ(again.papers, file.papers);
}

// Keys in table order take a shortcut; any other spelling or order must read the same.
TEST(MdtSourceTest, KeyOrderCaseAndBlanksDoNotChangeWhatIsRead) {
    const PaperDef paper = testing::MakeSourcePaper("P", 513);
    std::string written;
    ASSERT_TRUE(WritePaperSection(paper, 0, written));
    std::vector<std::string> lines;
    // Skips the section header line and collects each CRLF-ended line after it.
    for (std::size_t start = written.find('\n') + 1; start < written.size();) {
        const std::size_t end = written.find("\r\n", start);
        lines.push_back(written.substr(start, end - start));
        start = end + 2;
    }
    ASSERT_GT(lines.size(), 10u);
    for (const bool reversed : {false, true}) {
        // Rebuilt with bare LF endings, in both forward and reversed order, so neither order nor
        // line ending may change the result.
        std::string text = "[Paper00]\n";
        for (std::size_t i = 0; i < lines.size(); ++i) {
            text += lines[reversed ? lines.size() - 1 - i : i] + "\n";
        }
        // Odd spellings, and repeats in table order that must not win over the first.
        text.replace(text.find("nType="), 6, " \tNTYPE = ");
        text.replace(text.find("szPaperName_inch="), 17, "szpapername_INCH\t=");
        // These repeats come after the first occurrence and must be ignored. The line starting
        // with ';' is a comment, not a szSizeMM key.
        text += "szPaperName_mm=Other\nszPaperName_inch=Other\nszPaperWidthString_inch=9\n"
                "nType=0x4a\n; szSizeMM=comment\n";
        PaperDef read;
        const auto result = ReadPaperSection(IniDocument(text), 0, false, read);
        ASSERT_EQ(result.status, PaperReadStatus::Loaded) << result.problem;
        EXPECT_EQ(read, paper) << reversed;
    }
}

// The key look-up compares words with the case bit forced where the key has a letter: it
// must find what a comparison of each key without regard to ASCII case finds, also for
// bytes that differ from a non-letter by that bit ('_' and DEL, '1' and 0x11).
TEST(MdtSourceTest, PaperKeysAreFoundInAnyCaseAndOnlyThen) {
    using namespace sourcekeys;
    // The reference answer is a plain scan with the case-insensitive comparison, returning
    // kPaperKeyCount when no key matches.
    const auto expected = [](const std::string& spelling) {
        std::size_t k = 0;
        while (k < kPaperKeyCount && !IniDocument::EqualIgnoringCase(kPaperKeys[k], spelling)) {
            ++k;
        }
        return k;
    };
    for (std::size_t k = 0; k < kPaperKeyCount; ++k) {
        const std::string key(kPaperKeys[k]);
        std::string upper = key;
        std::string lower = key;
        for (std::size_t i = 0; i < key.size(); ++i) {
            upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(key[i])));
            lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(key[i])));
        }
        for (const std::string& spelling : {key, upper, lower}) {
            EXPECT_EQ(FindPaperKey(spelling), k) << spelling;
        }
        for (std::size_t i = 0; i < key.size(); ++i) {
            // Flipping 0x20 toggles a letter's case or turns a non-letter into another byte, while
            // 0x01 and 0x80 change the byte outright. Whatever results, the fast look-up must
            // agree with the scan.
            for (const int change : {0x20, 0x01, 0x80}) {
                std::string other = key;
                other[i] = static_cast<char>(other[i] ^ change);
                EXPECT_EQ(FindPaperKey(other), expected(other)) << other;
            }
        }
        // A spelling one character longer or shorter than a key is not found.
        EXPECT_EQ(FindPaperKey(key + "x"), kPaperKeyCount);
        EXPECT_EQ(FindPaperKey(key.substr(1)), kPaperKeyCount);
    }
}

// The writer stores a black-mark paper with nType 0x4b (75), keeping its kind in reserved_12_. Bit
// 10 of dwPaperAbility01 comes from bProtected alone, so 0x401 is written as 0x1, and 0x1 on the
// protected paper is written as 0x401.
TEST(MdtSourceTest, WriterStoresBlackMarkAsDieCutAndBit10FromProtected) {
    PaperDef mark = testing::MakeSourcePaper("Mark", 513);
    mark.nType = kTypeBlackMark;
    mark.reserved_12_ = "0,0,16,0,32,0,2,0,0,0,0,0";
    mark.dwPaperAbility01 = 0x401; // bit 10 stale: bProtected is 0
    PaperDef locked = testing::MakeSourcePaper("Locked", 514);
    locked.bProtected = 1;
    locked.dwPaperAbility01 = 0x1;
    const auto text = FormatSourceText(MdtHeader{}, {&mark, &locked});
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("[Paper00]\r\nszPaperName_mm=Mark\r\n"), std::string::npos);
    EXPECT_NE(text->find("nType=0x4b\r\n"), std::string::npos);
    EXPECT_NE(text->find("dwPaperAbility01=0x00000001\r\n"), std::string::npos);
    EXPECT_NE(text->find("dwPaperAbility01=0x00000401\r\n"), std::string::npos);
    EXPECT_NE(text->find(
                  "nClipInfoLeft=0\r\nnClipInfoRight=0\r\nnClipInfoTop=0\r\nnClipInfoBottom=0\r\n"),
              std::string::npos);

    const IniDocument doc(*text);
    PaperDef back;
    ASSERT_EQ(ReadPaperSection(doc, 0, false, back).status, PaperReadStatus::Loaded);
    // Read back, reserved_12_ restores the black mark, with offset 16 and width 32 taken from
    // numbers three and five.
    EXPECT_EQ(back.nType, kTypeBlackMark);
    EXPECT_EQ(back.nMarkOffset, 16);
    EXPECT_EQ(back.nMarkWidth, 32);
    ASSERT_EQ(ReadPaperSection(doc, 1, false, back).status, PaperReadStatus::Loaded);
    EXPECT_EQ(back.bProtected, 1);
}

// A paper with an unpaired UTF-16 surrogate, a line break in a value, or a NUL byte is refused.
// WritePaperSection returns false and leaves its output string as it was. FormatSourceText fails
// if any one paper fails, and also when a model entry's key looks like a section header.
TEST(MdtSourceTest, WriterRefusesAPaperItCannotWriteWhole) {
    PaperDef surrogate = testing::MakeSourcePaper("Ok", 513);
    surrogate.szPaperName_inch[0] = 0xD800;
    PaperDef newline = testing::MakeSourcePaper("Ok", 514);
    newline.szSizeMM = "a\r\nb";
    PaperDef zero = testing::MakeSourcePaper("Ok", 515);
    zero.MediaAtrInfo = std::string("a\0b", 3);
    const PaperDef good = testing::MakeSourcePaper("Good", 516);
    for (const PaperDef* bad : {&surrogate, &newline, &zero}) {
        std::string text = "kept";
        EXPECT_FALSE(WritePaperSection(*bad, 0, text));
        EXPECT_EQ(text, "kept");
        EXPECT_FALSE(FormatSourceText(MdtHeader{}, {&good, bad}));
    }
    MdtHeader header;
    header.modelSection = {{"[Paper00]", "x"}};
    EXPECT_FALSE(FormatSourceText(header, {&good}));

    // Nothing replaces the former file.
    testing::ScratchFolder dir;
    testing::WriteText(dir / "user.txt", "former");
    EXPECT_FALSE(WriteSourceFile(dir / "user.txt", MdtHeader{}, {good, newline}));
    EXPECT_EQ(ReadText(dir / "user.txt"), "former");
}

// Existing [Model] entries keep their place and get the header's value when their key names a
// member, in any case. Members not present are appended after them, and wResolutions appears only
// once.
TEST(MdtSourceTest, HeaderRewritesModelInPlaceAndAppendsMissingMembers) {
    MdtHeader header;
    header.dmDeviceName = "LT-5200E";
    header.wResolutions = "203";
    header.modelSection = {{"first", "1"}, {"DMDEVICENAME", "old"}, {"last", "2"}};
    const auto text = FormatSourceText(header, {});
    ASSERT_TRUE(text);
    const std::string model = text->substr(text->find("[Model]"));
    const std::string expected =
        "[Model]\r\nfirst=1\r\nDMDEVICENAME=LT-5200E\r\nlast=2\r\nbySeriesCode=\r\n";
    EXPECT_EQ(model.substr(0, expected.size()), expected);
    EXPECT_NE(model.find("wResolutions=203\r\n\r\n"), std::string::npos);
    EXPECT_EQ(text->find("wResolutions"), text->rfind("wResolutions"));

    // A device name too long for the comment line is cut to fit 260 bytes, at a character.
    header.dmDeviceName = "x" + std::string(300, '\xC3');
    for (std::size_t i = 2; i < header.dmDeviceName.size(); i += 2) {
        header.dmDeviceName[i] = '\xA9';
    }
    const auto cut = FormatSourceText(header, {});
    ASSERT_TRUE(cut);
    const std::size_t start = cut->find(";\t");
    const std::size_t end = cut->find("\r\n", start);
    const std::string line = cut->substr(start, end - start);
    EXPECT_LE(line.size() + 3 + 1, 260u);
    EXPECT_TRUE(TextCodec::Utf8ToUtf16(line)) << "cut inside a character";
    // The line keeps its ' MDT Source File' ending, so the shortening falls on the device name.
    EXPECT_EQ(line.substr(line.size() - 16), " MDT Source File");
}

TEST(MdtSourceTest, ModelSectionKeepsTheEntriesThatFit13000Bytes) {
    std::string text = "[Model]\r\n";
    for (int i = 0; i < 200; ++i) {
        text += "key" + std::to_string(i) + "=" + std::string(90, 'v') + "\r\n";
    }
    MdtHeader header;
    std::string problem;
    // ReadHeader reports the first missing key in problem: FormatVersion while there is no
    // [Version] section, then bySeriesCode once one exists. modelSection is filled even though the
    // call fails.
    EXPECT_FALSE(ReadHeader(IniDocument(text), header, &problem)); // no Version keys
    EXPECT_NE(problem.find("FormatVersion"), std::string::npos);
    text = "[Version]\r\nFormatVersion=1\r\nModelVersion=1\r\nOutputFileName=x\r\n" + text;
    EXPECT_FALSE(ReadHeader(IniDocument(text), header, &problem));
    EXPECT_NE(problem.find("bySeriesCode"), std::string::npos);
    // Counts as the limit does: each entry's key and value plus 2 bytes, plus 1 for the whole
    // section. Each entry here is 96 to 98 bytes.
    std::size_t used = 1;
    for (const auto& [key, value] : header.modelSection) {
        used += key.size() + value.size() + 2;
    }
    EXPECT_LE(used, 13000u);
    EXPECT_GT(used + 96, 13000u); // the next entry would not have fitted
    EXPECT_EQ(header.modelSection.back().first,
              "key" + std::to_string(header.modelSection.size() - 1));
}

TEST(MdtSourceTest, LongTextsAreCutAsTheProfileBufferCutsThem) {
    const std::string longValue(400, 'q');
    // Over-long free texts are cut instead of failing the section: szSizeMM keeps 259 characters
    // and nCompatiblePaperSizes keeps 254.
    const PaperDef paper = ReadOnly(SectionWith("szSizeMM", longValue.c_str()));
    EXPECT_EQ(paper.szSizeMM, std::string(259, 'q'));
    const PaperDef sizes = ReadOnly(SectionWith("nCompatiblePaperSizes", longValue.c_str()));
    EXPECT_EQ(std::string(sizes.nCompatiblePaperSizes.data()), std::string(254, 'q'));
}

TEST(MdtSourceTest, UnreadableFileIsReported) {
    // A missing file gives readable false and a non-empty error.
    const SourceFile file = LoadSourceFile(DataPath("papers/no_such_file.txt"), false);
    EXPECT_FALSE(file.readable);
    EXPECT_FALSE(file.error.empty());
}

} // namespace
} // namespace qlx
