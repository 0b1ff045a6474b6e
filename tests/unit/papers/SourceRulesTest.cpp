#include "app/Units.h"
#include "papers/MdtSource.h"

#include "support/FakeStrings.h"
#include "support/Papers.h"
#include "support/RecordingSink.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace qlx {
namespace {

PaperDef ReadBack(const std::string& text, int number = 0) {
    PaperDef paper;
    const auto result = ReadPaperSection(IniDocument(text), number, false, paper);
    EXPECT_EQ(result.status, PaperReadStatus::Loaded) << result.problem;
    return paper;
}

std::string Written(const PaperDef& paper) {
    std::string text;
    EXPECT_TRUE(WritePaperSection(paper, 0, text));
    return text;
}

// A black-mark paper whose reserved text lacks the flag (kind 0x4c written by hand) must stay
// black-mark tape after a rewrite, whatever its reserved text held.
class BlackMarkFlagTest : public ::testing::TestWithParam<const char*> {};

TEST_P(BlackMarkFlagTest, KindSeventySixSurvivesARewrite) {
    PaperDef mark = testing::MakeSourcePaper("Mark", 513);
    mark.nType = kTypeBlackMark;
    mark.reserved_12_ = GetParam();
    const PaperDef back = ReadBack(Written(mark));
    EXPECT_EQ(back.nType, kTypeBlackMark) << back.reserved_12_;
    // A second rewrite changes nothing more.
    EXPECT_EQ(Written(back), Written(ReadBack(Written(back))));
}

INSTANTIATE_TEST_SUITE_P(ReservedTexts, BlackMarkFlagTest,
                         ::testing::Values("", "0", "0,0,16,0,32,0", "0,0,16,0,32,0,0,0,0,0,0,0",
                                           "0,0,16,0,32,0,2,0,0,0,0,0", "x"));

TEST(SourceRulesTest, HandWrittenKindSeventySixKeepsItsMarkNumbers) {
    PaperDef mark = testing::MakeSourcePaper("Mark", 513);
    mark.nType = kTypeBlackMark;
    mark.reserved_12_ = "0,0,16,0,32,0";
    const PaperDef back = ReadBack(Written(mark));
    EXPECT_EQ(back.nMarkOffset, 16);
    EXPECT_EQ(back.nMarkWidth, 32);
    // Die-cut tape keeps its text exactly.
    PaperDef dieCut = testing::MakeSourcePaper("Cut", 514);
    dieCut.reserved_12_ = "7,,x";
    EXPECT_EQ(ReadBack(Written(dieCut)).reserved_12_, "7,,x");
}

// A CR inside a value is part of it: the reader keeps it, and the writer writes it back so
// that it reads the same again (also at the end of a value, where a CR LF follows).
TEST(SourceRulesTest, CarriageReturnInAValueReadsBackAsWritten) {
    for (const char* value : {"a\rb", "ab\r", "\r", "\r\r"}) {
        PaperDef paper = testing::MakeSourcePaper("P", 513);
        paper.szSizeMM = value;
        paper.szPaperName_mm = testing::StoredName(std::string("N") + value);
        const PaperDef back = ReadBack(Written(paper));
        EXPECT_EQ(back.szSizeMM, value);
        EXPECT_EQ(testing::Utf8(back.szPaperName_mm), std::string("N") + value);
    }
    // And a file holding one can be rewritten whole.
    MdtHeader header;
    header.dmDeviceName = "Dev\rice";
    header.modelSection = {{"Odd\rKey", "v\r"}};
    PaperDef paper = testing::MakeSourcePaper("P", 513);
    paper.MediaAtrInfo = "1\r2";
    const auto text = FormatSourceText(header, {&paper});
    ASSERT_TRUE(text);
    const IniDocument document(*text);
    EXPECT_EQ(document.Value("Model", "Odd\rKey").value_or(""), "v\r");
    EXPECT_EQ(ReadBack(*text).MediaAtrInfo, "1\r2");
}

// Many sections, equal names and names that differ only in case: every lookup and line
// number agrees with a plain scan (the index only makes it faster).
TEST(SourceRulesTest, SectionLookupAndLineNumbersMatchAPlainScan) {
    std::string text;
    for (int i = 0; i < 300; ++i) {
        text += "[S" + std::to_string(i % 200) + "]\nk=" + std::to_string(i) + "\n\n";
    }
    text += "[s7]\nk=late\n";
    const IniDocument document(text);
    ASSERT_EQ(document.Sections().size(), 301u);
    for (int i = 0; i < 200; ++i) {
        const auto* section = document.FindSection("s" + std::to_string(i));
        ASSERT_NE(section, nullptr);
        EXPECT_EQ(document.LineNumber(*section), 1 + 3 * i) << i;
        EXPECT_EQ(IniDocument::FindEntry(*section, "K")->value(), std::to_string(i));
    }
    EXPECT_EQ(document.FindSection("S200"), nullptr);
    const auto& last = document.Sections().back();
    EXPECT_EQ(document.LineNumber(last), 901);
}

TEST(SourceRulesTest, FloatingFileValuesThatAreNoNumbersCountAsZero) {
    for (const char* text : {"nan", "-nan", "NAN", "inf", "-inf", "infinity", "1e999", "nan(1)"}) {
        const double value = ParseDotDouble(text);
        EXPECT_TRUE(std::isfinite(value)) << text;
    }
    EXPECT_EQ(RoundToDecimals(std::numeric_limits<float>::quiet_NaN(), 1), 0.0f);
    EXPECT_EQ(RoundToDecimalsSigned(std::numeric_limits<float>::quiet_NaN(), 2), 0.0f);
    EXPECT_EQ(MmTextToInchText("nan", 2), "0.00");
    EXPECT_EQ(MmTextToInchTextSigned("-nan", 2), "0.00");
}

} // namespace
} // namespace qlx
