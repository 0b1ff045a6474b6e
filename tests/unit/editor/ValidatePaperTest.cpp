/*
 * Checks ValidatePaper and CheckPaper. Both take the texts, the PaperDef that ControlsToPaper
 * built from them, the black-mark flag it returned, the settings, the stored papers and the Edit
 * flag. ValidatePaper yields the message of the first failing check, or none when the paper is
 * valid. CheckPaper also names the control to focus. Shared rule cases come from PaperRuleCases,
 * each a change to valid texts with its expected message.
 */
#include "editor/ValidatePaper.h"
#include "editor/ControlsToPaper.h"
#include "editor/NameText.h"
#include "support/FakeStrings.h"
#include "support/PaperRuleCases.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace qlx {
namespace {

// Defaults are no stored papers, New, and id 513. The edit flag and id let the duplicate test tell
// the paper itself from another.
std::optional<std::string> Check(const PaperTexts& t, bool inch, char separator = '.',
                                 const std::vector<PaperDef>& stored = {}, bool edit = false,
                                 int16_t paperSize = 513) {
    EditorSettings s;
    s.bInch = inch;
    s.decimalSeparator = separator;
    s.profile = ModelProfileFor("qlx530e");
    PaperDef p;
    p.nPaperSize = paperSize;
    const bool blackMark = ControlsToPaper(t, s, p);
    const testing::FakeStrings strings = testing::EditorStrings();
    return ValidatePaper(t, p, blackMark, s, stored, edit, strings);
}

using testing::BlackMark;
using testing::Continuous;
using testing::PaperRuleCase;
using testing::Valid;

class ValidatePaperChecks : public ::testing::TestWithParam<PaperRuleCase> {};

TEST_P(ValidatePaperChecks, FirstFailingCheckGivesItsMessage) {
    const PaperRuleCase& c = GetParam();
    // Each case starts from valid texts in its own units, so only its change can fail. A null
    // message means the change must stay valid.
    PaperTexts t = Valid(c.inch);
    c.change(t);
    const auto message = Check(t, c.inch);
    if (c.message == nullptr) {
        EXPECT_FALSE(message.has_value()) << c.what << ": " << message.value_or("");
    } else {
        EXPECT_EQ(message.value_or("(valid)"), c.message) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ValidatePaperChecks,
                         ::testing::ValuesIn(testing::PaperRuleCases()));

// A failed check names the control to correct, which the dialog focuses with its text
// selected; a margin message names the side that is wrong.
TEST(ValidatePaper, FailureNamesTheControlToCorrect) {
    struct Case {
        std::function<void(PaperTexts&)> change;
        int control;
        const char* message;
    };
    // Only some cases check the message. One wrong side yields S1212 alone; both left and right
    // wrong yield "S1212 , S1213". The top margin range depends on the kind (29.8 mm for black
    // mark, 127.0 mm for continuous).
    const Case cases[] = {
        {[](PaperTexts& t) { t.name = " x"; }, 1011, nullptr},
        {[](PaperTexts& t) { t.width = "9.0"; }, 1017, nullptr},
        {[](PaperTexts& t) { t.length = "5.0"; }, 1019, nullptr},
        {[](PaperTexts& t) { t.gap = "1.0"; }, 1023, nullptr},
        {[](PaperTexts& t) {
             BlackMark(t);
             t.markWidth = "1.0";
         },
         1029, nullptr},
        {[](PaperTexts& t) {
             BlackMark(t);
             t.markOffset = "31.0";
         },
         1031, nullptr},
        {[](PaperTexts& t) {
             t.width = "60.0";
             t.leftMargin = "1.6";
         },
         1304, "S1108:S1212\n( 1.6mm - 58.2mm )"},
        {[](PaperTexts& t) { t.width = "60.0"; }, 1304, "S1108:S1212 , S1213\n( 1.6mm - 58.2mm )"},
        {[](PaperTexts& t) {
             t.width = "60.0";
             t.rightMargin = "1.6";
         },
         1305, nullptr},
        {[](PaperTexts& t) {
             BlackMark(t);
             t.topMargin = "1.0";
         },
         1306, "S1108:S1214\n( 3.0mm - 29.8mm )"},
        {[](PaperTexts& t) {
             BlackMark(t);
             t.bottomMargin = "1.0";
         },
         1307, nullptr},
        {[](PaperTexts& t) {
             Continuous(t);
             t.topMargin = t.bottomMargin = "1.0";
         },
         1306, "S1108:S1214\n( 3.0mm - 127.0mm )"},
    };
    EditorSettings s;
    s.profile = ModelProfileFor("qlx530e");
    const testing::FakeStrings strings = testing::EditorStrings();
    for (const Case& c : cases) {
        PaperTexts t = Valid(false);
        c.change(t);
        PaperDef p;
        p.nPaperSize = 513;
        // ControlsToPaper's return decides whether the black-mark checks apply.
        const bool blackMark = ControlsToPaper(t, s, p);
        const auto failure = CheckPaper(t, p, blackMark, s, {}, false, strings);
        ASSERT_TRUE(failure.has_value()) << c.control;
        EXPECT_EQ(failure->control, c.control);
        if (c.message != nullptr) {
            EXPECT_EQ(failure->message, c.message);
        }
    }
}

TEST(ValidatePaper, RangeTextUsesTheUsersSeparator) {
    PaperTexts t = Valid(false);
    // 70,0 exceeds the 63.0 maximum, and the range is printed with the comma the user typed.
    t.width = "70,0";
    t.length = "30,0";
    t.gap = "3,0";
    t.rightMargin = t.leftMargin = t.topMargin = t.bottomMargin = "1,5";
    EXPECT_EQ(Check(t, false, ',').value_or(""), "S1108:S1201\n( 11,9mm - 63,0mm )");
}

PaperDef Stored(const char* mm, const char* inch, int16_t size) {
    PaperDef p;
    NameToUtf16(mm, p.szPaperName_mm);
    NameToUtf16(inch, p.szPaperName_inch);
    p.nPaperSize = size;
    return p;
}

// A name is a duplicate if it equals, case-sensitively, either the millimetre or the inch name of
// any stored paper, except the stored paper with the same id when editing.
TEST(ValidatePaper, DuplicateNamesAgainstEitherNameOfEveryStoredPaper) {
    const std::vector<PaperDef> stored = {Stored("62 mm", "2.4 in", 1), Stored("Own", "Own", 514)};
    PaperTexts t = Valid(false);
    t.name = "62 mm";
    EXPECT_EQ(Check(t, false, '.', stored).value_or(""), "S1106") << "a preset's name";
    t.name = "2.4 in";
    EXPECT_EQ(Check(t, false, '.', stored).value_or(""), "S1106") << "the inch name";
    t.name = "own";
    EXPECT_FALSE(Check(t, false, '.', stored)) << "names differ by case";
    t.name = "Own";
    // In New even the same id counts as another paper.
    EXPECT_EQ(Check(t, false, '.', stored, false, 515).value_or(""), "S1106") << "New";
    EXPECT_FALSE(Check(t, false, '.', stored, true, 514)) << "Edit of the paper itself";
    EXPECT_EQ(Check(t, false, '.', stored, true, 515).value_or(""), "S1106")
        << "Edit under another id (add as new)";
}

} // namespace
} // namespace qlx
