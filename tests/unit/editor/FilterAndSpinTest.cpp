/*
 * Checks the paper editor's input helpers. FilterDecimalInput judges a proposed text against the
 * old text, the caret and a rule set, and returns whether it is accepted, the text to show and the
 * caret; FilterNameInput does the same for the paper name. SpinStep moves a value text by steps of
 * 0.1 mm or 0.01 inch and stops at a bound given in millimetres, and SpinAcceleration turns a held
 * arrow's repeats into step counts for SpinStep. A refused edit gets the old text back, usually
 * with the caret moved back one place.
 */
#include "editor/FilterDecimalInput.h"
#include "editor/SpinAcceleration.h"
#include "editor/SpinStep.h"

#include <gtest/gtest.h>

namespace qlx {
namespace {

struct FilterCase {
    const char* what;
    bool inch;
    char separator;
    bool signedValue;
    const char* oldText;
    const char* newText;
    int caret; // after the change
    bool accepted;
    int caretAfter; // where the caret ends
};

class PaperValueFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(PaperValueFilter, AcceptsOrRestoresTheOldText) {
    const FilterCase& c = GetParam();
    const FilterOutcome out =
        FilterDecimalInput(c.oldText, c.newText, {c.caret, c.caret}, c.separator,
                           PaperValueRules(c.inch, c.signedValue));
    EXPECT_EQ(out.accepted, c.accepted) << c.what;
    // Accepted cases show the new text and refused cases the old one, with no partly kept edit.
    EXPECT_EQ(out.text, c.accepted ? c.newText : c.oldText) << c.what;
    EXPECT_EQ(out.selection, (TextSelection{c.caretAfter, c.caretAfter})) << c.what;
}

// Millimetres allow one decimal and inches two, with at most six characters and a magnitude of at
// most 9999.9; only a signed value takes a minus, and only in front. A refused character or
// separator moves the caret back one place (4 to 3), while a refusal for size alone, as with 10000
// or -10000, keeps the caret where it was. A refusal at position 0 leaves the caret at 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaperValueFilter,
    ::testing::Values(
        FilterCase{"one decimal in mm", false, '.', false, "12.", "12.3", 4, true, 4},
        FilterCase{"second decimal in mm", false, '.', false, "12.3", "12.34", 5, false, 4},
        FilterCase{"two decimals in inches", true, '.', false, "1.2", "1.23", 4, true, 4},
        FilterCase{"third decimal in inches", true, '.', false, "1.23", "1.234", 5, false, 4},
        FilterCase{"six characters", true, '.', false, "123.4", "123.45", 6, true, 6},
        FilterCase{"seventh character", true, '.', false, "123.45", "1234.45", 4, false, 3},
        FilterCase{"above 9999.9 keeps the caret", false, '.', false, "1000", "10000", 5, false, 5},
        FilterCase{"9999.9 itself", false, '.', false, "9999.", "9999.9", 6, true, 6},
        FilterCase{"second separator", false, '.', false, "12.", "12..", 4, false, 3},
        FilterCase{"separator before the decimal", false, '.', false, "1.2", "1..2", 2, false, 1},
        FilterCase{"comma under a comma locale", false, ',', false, "12", "12,5", 4, true, 4},
        FilterCase{"letter", false, '.', false, "12", "12a", 3, false, 2},
        FilterCase{"blank", false, '.', false, "12", "1 2", 2, false, 1},
        FilterCase{"minus on an unsigned value", false, '.', false, "5", "-5", 1, false, 0},
        FilterCase{"leading minus on the mark offset", false, '.', true, "5", "-5", 1, true, 1},
        FilterCase{"minus after a digit", false, '.', true, "5", "5-", 2, false, 1},
        FilterCase{"a lone minus", false, '.', true, "", "-", 1, true, 1},
        FilterCase{"mark offset below -9999.9", false, '.', true, "-1000", "-10000", 6, false, 6},
        FilterCase{"caret never before the start", false, '.', false, "", "x", 0, false, 0},
        FilterCase{"emptied text", false, '.', false, "5", "", 0, true, 0}));

// The other convention's separator, typed or pasted, is the user's separator: in a comma
// locale "29.5" is 29,5 and never 295; a second separator of either kind is refused.
TEST(PaperValueFilter, TakesTheOtherConventionsSeparatorAsTheUsersOwn) {
    struct Case {
        char separator;
        const char* oldText;
        const char* newText;
        bool inch;
        bool accepted;
        const char* shown;
    };
    const Case cases[] = {
        {',', "29", "29.", false, true, "29,"}, {',', "", "29.5", false, true, "29,5"}, // pasted
        {',', "3", "3.5", false, true, "3,5"},  {',', "1,2", "1,2.", false, false, "1,2"},
        {',', "", "1.23", true, true, "1,23"},  {'.', "29", "29,", false, true, "29."},
        {'.', "", "29,5", false, true, "29.5"}, {'.', "1.2", "1.2,", false, false, "1.2"},
    };
    for (const Case& c : cases) {
        // The caret is put at the end of the new text, as it would be after typing or pasting.
        const int caret = static_cast<int>(std::string(c.newText).size());
        const FilterOutcome out = FilterDecimalInput(c.oldText, c.newText, {caret, caret},
                                                     c.separator, PaperValueRules(c.inch, false));
        EXPECT_EQ(out.accepted, c.accepted) << c.newText;
        EXPECT_EQ(out.text, c.shown) << c.newText;
    }
    // The advanced dialog's boxes take it the same way.
    EXPECT_EQ(FilterDecimalInput("-1", "-1.5", {4, 4}, ',', AdvanceValueRules(false)).text, "-1,5");
}

TEST(PaperNameFilter, LimitsTheNameToWhatTheRecordHolds) {
    const std::string n31(31, 'a');
    // 31 is the most the name holds: the 32nd letter is refused, and the caret moves back from 32
    // to 31.
    EXPECT_TRUE(FilterNameInput(std::string(30, 'a'), n31, {31, 31}).accepted);
    const FilterOutcome refused = FilterNameInput(n31, n31 + "b", {32, 32});
    EXPECT_FALSE(refused.accepted);
    EXPECT_EQ(refused.text, n31);
    EXPECT_EQ(refused.selection, (TextSelection{31, 31}));
    // Thirty-one accented letters are 62 bytes but 31 characters.
    std::string accented;
    for (int i = 0; i < 31; ++i) {
        accented += "\xC3\xA9";
    }
    // The limit counts characters, not bytes: 31 accented letters take 62 bytes and still pass.
    // The carets passed here count characters too.
    EXPECT_TRUE(FilterNameInput("", accented, {31, 31}).accepted);
    // A character outside the basic plane takes two of the 31 places.
    EXPECT_FALSE(FilterNameInput("", std::string(30, 'a') + "\xF0\x9F\x98\x80", {31, 31}).accepted);
    EXPECT_TRUE(FilterNameInput("", std::string(29, 'a') + "\xF0\x9F\x98\x80", {30, 30}).accepted);
}

TEST(AdvanceValueFilter, RefusesLikeTheEditorButMovesTheCaretForRangeToo) {
    // The advanced rules allow a leading minus and keep one decimal in millimetres and two in
    // inches.
    const DecimalInputRules mm = AdvanceValueRules(false);
    const DecimalInputRules inch = AdvanceValueRules(true);
    EXPECT_TRUE(FilterDecimalInput("-999.", "-999.9", {6, 6}, '.', mm).accepted);
    EXPECT_FALSE(FilterDecimalInput("-12.3", "-12.34", {6, 6}, '.', mm).accepted);
    EXPECT_TRUE(FilterDecimalInput("-1.2", "-1.23", {5, 5}, '.', inch).accepted);
    EXPECT_FALSE(FilterDecimalInput("-1.23", "-1.234", {6, 6}, '.', inch).accepted);
    EXPECT_FALSE(FilterDecimalInput("-150.0", "-1500.0", {5, 5}, '.', mm).accepted);
    // The advanced boxes refuse 1000 although -999.9 passes, and unlike the paper rules they move
    // the caret back from 4 to 3 for this size refusal.
    const FilterOutcome big = FilterDecimalInput("100", "1000", {4, 4}, '.', mm);
    EXPECT_FALSE(big.accepted);
    EXPECT_EQ(big.text, "100");
    EXPECT_EQ(big.selection, (TextSelection{3, 3}));
    // A minus after a digit is refused here as well.
    EXPECT_FALSE(FilterDecimalInput("1", "1-", {2, 2}, '.', mm).accepted);
}

struct SpinCase {
    const char* what;
    const char* text;
    bool up;
    double boundMm;
    bool inch;
    char separator;
    const char* expected;
};

class Spin : public ::testing::TestWithParam<SpinCase> {};

TEST_P(Spin, StepsAndStopsAtTheBound) {
    const SpinCase& c = GetParam();
    // Called without a step count, SpinStep moves one step.
    EXPECT_EQ(SpinStep(c.text, c.up, c.boundMm, c.inch, c.separator), c.expected) << c.what;
}

// A value stops at boundMm when stepping toward it. The inch bound is boundMm / 25.4 rounded to
// hundredths, so 63 mm is 2.48 inches, 6 mm is 0.24 (from 0.236) and 150 mm is 5.91. A value
// already past the bound jumps onto it, an empty text counts as 0, and a zero result is shown
// without a minus.
INSTANTIATE_TEST_SUITE_P(
    Cases, Spin,
    ::testing::Values(
        SpinCase{"up a tenth", "12.3", true, 63.0, false, '.', "12.4"},
        SpinCase{"down a tenth", "12.3", false, 11.9, false, '.', "12.2"},
        SpinCase{"up to the limit", "62.9", true, 63.0, false, '.', "63.0"},
        SpinCase{"stays at the limit", "63.0", true, 63.0, false, '.', "63.0"},
        SpinCase{"length stops at 6.0", "6.0", false, 6.0, false, '.', "6.0"},
        SpinCase{"a value below the bound jumps to it", "3.0", false, 6.0, false, '.', "6.0"},
        SpinCase{"inch hundredth", "1.00", true, 1000.0, true, '.', "1.01"},
        SpinCase{"inch bound is mm / 25.4", "2.48", true, 63.0, true, '.', "2.48"},
        SpinCase{"inch lower bound 6 mm", "0.24", false, 6.0, true, '.', "0.24"},
        SpinCase{"comma locale", "12,3", true, 63.0, false, ',', "12,4"},
        SpinCase{"empty reads as 0", "", true, 1000.0, false, '.', "0.1"},
        SpinCase{"through zero", "0.1", false, -1000.0, false, '.', "0.0"},
        SpinCase{"to negative", "0.0", false, -1000.0, false, '.', "-0.1"},
        SpinCase{"back to zero without a sign", "-0.1", true, 1000.0, false, '.', "0.0"},
        SpinCase{"advanced 149.9 up", "149.9", true, 150.0, false, '.', "150.0"},
        SpinCase{"advanced 150.0 up", "150.0", true, 150.0, false, '.', "150.0"},
        SpinCase{"advanced inch bound", "5.90", true, 150.0, true, '.', "5.91"},
        SpinCase{"advanced inch bound kept", "5.91", true, 150.0, true, '.', "5.91"}));

} // namespace
} // namespace qlx

namespace qlx {
namespace {

// A held arrow speeds up: one step for the press and the first ten repeats, then five, then
// ten per repeat; a new press starts slow again. 11.9 to 63.0 mm takes well under a hundred
// repeats instead of 511.
TEST(SpinAccelerationTest, AHeldArrowSpeedsUpAndANewPressStartsSlow) {
    SpinAcceleration acceleration;
    EXPECT_EQ(acceleration.Press(), 1);
    std::string width = "11.9";
    int repeats = 0;
    // The 1000 cap ends the loop if the bound is never met exactly.
    while (width != "63.0" && repeats < 1000) {
        const int steps = acceleration.Repeat();
        // repeats counts the Repeat calls made before this one, so repeats 0 to 9 are the first
        // ten.
        if (repeats < 10) {
            EXPECT_EQ(steps, 1);
        } else if (repeats < 20) {
            EXPECT_EQ(steps, 5);
        } else {
            EXPECT_EQ(steps, 10);
        }
        // From 11.9 to 63.0 is 511 tenths. Ten repeats of 1 and ten of 5 cover 60 tenths and reach
        // 17.9; then 46 repeats of 10 follow, the last clamped from 63.9 to 63.0, for 66 repeats
        // in all.
        width = SpinStep(width, true, 63.0, false, '.', steps);
        ++repeats;
    }
    EXPECT_EQ(width, "63.0") << "the bound still holds";
    EXPECT_LT(repeats, 80);
    // A new Press starts the count again, so the next Repeat is a single step.
    EXPECT_EQ(acceleration.Press(), 1);
    EXPECT_EQ(acceleration.Repeat(), 1);
    // Ten hundredth-steps down from 1,00 give 0,90 with the comma kept; the 0.0 bound is not
    // reached.
    EXPECT_EQ(SpinStep("1,00", false, 0.0, true, ',', 10), "0,90");
}

} // namespace
} // namespace qlx
