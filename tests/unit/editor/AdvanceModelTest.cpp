/*
 * Checks the advanced paper settings model. It is built over a PaperDef with a unit choice, the
 * user's decimal separator, a printer resolution and a string table, and shows the record's dot
 * values as millimetre or inch texts. Edits come in through TextEdited, Select and the spin steps.
 * Accept validates and, when every value is in range, writes dots, texts, the energy rank and the
 * twelve reserved numbers back into the PaperDef the model was built on. An empty result means
 * success; otherwise the refusal message comes back and the record is left as it was. Validate
 * gives the same message without writing.
 */
#include "editor/AdvanceModel.h"
#include "app/ResourceIds.h"
#include "support/FakeStrings.h"

#include <gtest/gtest.h>

namespace qlx {
namespace {

namespace ac = advance_controls;

// At 300 dpi the offsets show as 150.0 and -5.0 mm: 1772 / 300 x 25.4 = 150.03 and -59 / 300 x
// 25.4 = -4.99. The after-feed text -24 gives -2.03, shown as -2.0.
PaperDef Paper(int16_t type, const char* reserved) {
    PaperDef p;
    p.nType = type;
    p.reserved_12_ = reserved;
    p.nVirtualOffsetX = 1772;
    p.nVirtualOffsetY = -59;
    p.nAfterFeedPlus = "-24";
    p.byEnergyRank = 3;
    return p;
}

class AdvanceModelTest : public ::testing::Test {
protected:
    // With these strings, list items and messages come out as ids such as S1250, which the tests
    // compare as they are.
    testing::FakeStrings strings = testing::EditorStrings();
};

TEST_F(AdvanceModelTest, OpensWithTheRecordInMillimetres) {
    PaperDef p = Paper(75, "1,2,3,4,5,6,1,8,9,-1,2,12");
    const AdvanceModel m(p, false, '.', 300, strings);
    EXPECT_EQ(m.Control(ac::kOffsetXUnit).text, "mm");
    EXPECT_EQ(m.Control(ac::kAfterFeedUnit).text, "mm");
    // The range is plus or minus 150 mm; in inches 150 / 25.4 = 5.906, shown as 5.91.
    EXPECT_EQ(m.Control(ac::kOffsetXRange).text, "[ -150.0 - 150.0 ]");
    EXPECT_EQ(m.Control(ac::kOffsetYRange).text, "[ -150.0 - 150.0 ]");
    EXPECT_EQ(m.Control(ac::kOffsetX).text, "150.0") << "1772 dots at 300 dpi";
    EXPECT_EQ(m.Control(ac::kOffsetXEcho).text, "150.0 mm");
    EXPECT_EQ(m.Control(ac::kOffsetY).text, "-5.0");
    EXPECT_EQ(m.Control(ac::kOffsetYEcho).text, "-5.0 mm");
    EXPECT_EQ(m.Control(ac::kAfterFeed).text, "-2.0");
    EXPECT_EQ(m.ListItems(ac::kEnergyRank).size(), 11u);
    // There are eleven rank items ending at 10, and the record's rank 3 selects item 3.
    EXPECT_EQ(m.ListItems(ac::kEnergyRank).back(), "10");
    EXPECT_EQ(m.Selection(ac::kEnergyRank), 3);
    EXPECT_EQ(m.ListItems(ac::kBlackMarkValue10),
              (std::vector<std::string>{"S1250", "S1251", "S1252", "S1253", "S1254"}));
    // Die-cut: its two lists show values 9 and 10, the black-mark lists are off at item 2.
    EXPECT_TRUE(m.Control(ac::kDieCutValue9).enabled);
    // Reserved numbers 9 and 10 (counting from zero) are -1 and 2 here, which gives items 1 and 4:
    // each list runs from -2 to 2, and item = value + 2.
    EXPECT_EQ(m.Selection(ac::kDieCutValue9), 1);
    EXPECT_EQ(m.Selection(ac::kDieCutValue10), 4);
    EXPECT_FALSE(m.Control(ac::kBlackMarkValue9).enabled);
    // A list that does not apply sits at item 2, which is value 0.
    EXPECT_EQ(m.Selection(ac::kBlackMarkValue9), 2);
    EXPECT_EQ(m.Selection(ac::kBlackMarkValue10), 2);
}

TEST_F(AdvanceModelTest, OpensInInchesWithTheUsersSeparator) {
    PaperDef p = Paper(74, "");
    const AdvanceModel m(p, true, ',', 300, strings);
    EXPECT_EQ(m.Control(ac::kOffsetYUnit).text, "\"");
    EXPECT_EQ(m.Control(ac::kOffsetXRange).text, "[ -5,91 - 5,91 ]");
    // 1772 / 300 = 5.907 inches, shown as 5,91; -59 / 300 = -0.197, shown as -0,20.
    EXPECT_EQ(m.Control(ac::kOffsetX).text, "5,91");
    EXPECT_EQ(m.Control(ac::kOffsetXEcho).text, "5,91 \"");
    EXPECT_EQ(m.Control(ac::kOffsetY).text, "-0,20");
}

TEST_F(AdvanceModelTest, OkStoresDotsAndTheTexts) {
    PaperDef p = Paper(74, "");
    p.nVirtualOffsetX = 0;
    AdvanceModel m(p, false, '.', 300, strings);
    m.TextEdited(ac::kOffsetX, "150.0", {5, 5});
    m.TextEdited(ac::kOffsetY, "-12.5", {5, 5});
    m.TextEdited(ac::kAfterFeed, "2.5", {3, 3});
    ASSERT_FALSE(m.Accept());
    EXPECT_EQ(p.nVirtualOffsetX, 1772) << "150000 x 300 x 10 / 254 = 1771653";
    // Accept also copies the X and Y dots, as text, into these two fields.
    EXPECT_EQ(p.nDieStartRevPlus, "1772");
    // -12.5 / 25.4 x 300 = -147.6, which rounds to -148; the after feed of 2.5 mm gives 29.5 dots,
    // stored as the text 30.
    EXPECT_EQ(p.nVirtualOffsetY, -148);
    EXPECT_EQ(p.wDieStartFwdPlus, "-148");
    EXPECT_EQ(p.nAfterFeedPlus, "30");
    EXPECT_EQ(p.byEnergyRank, 3);

    // Reopened, the stored dots show the typed value again.
    const AdvanceModel again(p, false, '.', 300, strings);
    // 150.0 mm becomes 1772 dots, which reads back as 150.03 and shows as 150.0 again.
    EXPECT_EQ(again.Control(ac::kOffsetX).text, "150.0");
}

TEST_F(AdvanceModelTest, InchValuesBecomeDots) {
    PaperDef p = Paper(74, "");
    AdvanceModel m(p, true, '.', 203, strings);
    m.TextEdited(ac::kOffsetX, "5.91", {4, 4});
    m.TextEdited(ac::kOffsetY, "-0.5", {4, 4});
    m.TextEdited(ac::kAfterFeed, "0.39", {4, 4});
    ASSERT_FALSE(m.Accept());
    // 5.91 x 203 = 1199.7, which rounds to 1200; 0.39 x 203 = 79.2, which gives 79.
    EXPECT_EQ(p.nVirtualOffsetX, 1200);
    EXPECT_EQ(p.nVirtualOffsetY, -102); // -101.5 rounded away from zero
    EXPECT_EQ(p.nAfterFeedPlus, "79");
}

TEST_F(AdvanceModelTest, EnergyRankAboveTenShowsAndStoresTen) {
    PaperDef p = Paper(74, "");
    p.byEnergyRank = 12;
    AdvanceModel m(p, false, '.', 300, strings);
    // A rank above the last item is shown as item 10, and Accept writes 10 back even when nothing
    // was changed.
    EXPECT_EQ(m.Selection(ac::kEnergyRank), 10);
    ASSERT_FALSE(m.Accept());
    EXPECT_EQ(p.byEnergyRank, 10);
    m.Select(ac::kEnergyRank, 7);
    // Selecting a missing item is ignored, so 7 stays selected.
    m.Select(ac::kEnergyRank, 11); // no such item
    ASSERT_FALSE(m.Accept());
    EXPECT_EQ(p.byEnergyRank, 7);
}

TEST_F(AdvanceModelTest, ReservedValuesAreWrittenBackAsTwelve) {
    PaperDef p = Paper(74, "5,6,7");
    AdvanceModel m(p, false, '.', 300, strings);
    for (int list :
         {ac::kDieCutValue9, ac::kDieCutValue10, ac::kBlackMarkValue9, ac::kBlackMarkValue10}) {
        EXPECT_FALSE(m.Control(list).enabled);
        EXPECT_EQ(m.Selection(list), 2);
    }
    ASSERT_FALSE(m.Accept());
    // A reserved text with fewer than twelve numbers is padded with zeros to twelve.
    EXPECT_EQ(p.reserved_12_, "5,6,7,0,0,0,0,0,0,0,0,0");

    // For this type, numbers 9 to 11 come back as they were read (-2, 1, 9) even though its lists
    // show value 0.
    PaperDef continuous = Paper(74, "0,0,0,0,0,0,0,0,0,-2,1,9");
    AdvanceModel kept(continuous, false, '.', 300, strings);
    ASSERT_FALSE(kept.Accept());
    EXPECT_EQ(continuous.reserved_12_, "0,0,0,0,0,0,0,0,0,-2,1,9");
}

TEST_F(AdvanceModelTest, EachKindReadsItsOwnLists) {
    PaperDef dieCut = Paper(75, "0,0,0,0,0,0,1,0,0,0,0,0");
    AdvanceModel d(dieCut, false, '.', 300, strings);
    d.Select(ac::kDieCutValue9, 0);
    d.Select(ac::kDieCutValue10, 4);
    d.Select(ac::kBlackMarkValue9, 3); // not read for die-cut
    ASSERT_FALSE(d.Accept());
    // Items 0 and 4 are written as -2 and 2 into numbers 9 and 10; number 11 stays as it was.
    EXPECT_EQ(dieCut.reserved_12_, "0,0,0,0,0,0,1,0,0,-2,2,0");

    PaperDef marked = Paper(76, "0,0,0,0,0,0,2,0,0,1,1,0");
    AdvanceModel b(marked, false, '.', 300, strings);
    EXPECT_FALSE(b.Control(ac::kDieCutValue9).enabled);
    // Value 1 in number 9 shows as item 3, and item 1 chosen for number 10 is written as -1.
    EXPECT_EQ(b.Selection(ac::kBlackMarkValue9), 3);
    b.Select(ac::kBlackMarkValue10, 1);
    ASSERT_FALSE(b.Accept());
    EXPECT_EQ(marked.reserved_12_, "0,0,0,0,0,0,2,0,0,1,-1,0");
}

TEST_F(AdvanceModelTest, AValueWithoutAListItemIsKept) {
    PaperDef p = Paper(75, "0,0,0,0,0,0,1,0,0,7,-3,0");
    AdvanceModel m(p, false, '.', 300, strings);
    // 7 has no item in the -2 to 2 list, so nothing is selected and Accept keeps the stored 7 and
    // -3 instead of writing list values.
    EXPECT_EQ(m.Selection(ac::kDieCutValue9), -1);
    ASSERT_FALSE(m.Accept());
    EXPECT_EQ(p.reserved_12_, "0,0,0,0,0,0,1,0,0,7,-3,0");
}

TEST_F(AdvanceModelTest, OutOfRangeValuesAreRefusedInOrderAndNothingIsWritten) {
    struct Case {
        bool inch;
        int control;
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {false, ac::kOffsetX, "150.1", "S1108:S1207\n( -150.0mm - 150.0mm )"},
        {false, ac::kOffsetY, "-150.1", "S1108:S1208\n( -150.0mm - 150.0mm )"},
        {false, ac::kAfterFeed, "10.1", "S1108:S1216\n( -10.0mm - 10.0mm )"},
        {true, ac::kOffsetX, "5.92", "S1108:S1207\n( -5.91\" - 5.91\" )"},
        {true, ac::kAfterFeed, "-0.40", "S1108:S1216\n( -0.39\" - 0.39\" )"},
    };
    for (const Case& c : cases) {
        PaperDef p = Paper(74, "");
        p.nVirtualOffsetX = 0;
        p.nVirtualOffsetY = 0;
        p.nAfterFeedPlus.assign(1, '0'); // GCC 12 warns wrongly on a literal here
        const PaperDef before = p;
        AdvanceModel m(p, c.inch, '.', 300, strings);
        m.TextEdited(c.control, c.text, {0, 0});
        // The filter lets these texts through, so the refusal comes from Accept's range check and
        // not from typing.
        ASSERT_EQ(m.Control(c.control).text, c.text);
        // The ranges in each message follow the unit: X and Y are 150 mm or 5.91 inches either
        // way, and the after feed is 10 mm or 0.39 inch (10 / 25.4 = 0.394).
        EXPECT_EQ(m.Accept().value_or(""), c.message) << c.text;
        // A refused Accept leaves every field of the record as it was.
        EXPECT_EQ(p, before) << c.text;
    }
    // X is looked at before the feed.
    PaperDef p = Paper(74, "");
    AdvanceModel m(p, false, '.', 300, strings);
    m.TextEdited(ac::kAfterFeed, "-99.0", {5, 5});
    m.TextEdited(ac::kOffsetX, "-200.0", {6, 6});
    // Validate reports only the first refusal and writes nothing.
    EXPECT_EQ(m.Validate().value_or(""), "S1108:S1207\n( -150.0mm - 150.0mm )");
}

TEST_F(AdvanceModelTest, SpinsStopAtTheirBounds) {
    PaperDef p = Paper(74, "");
    p.nVirtualOffsetX = 0;
    AdvanceModel m(p, false, '.', 300, strings);
    m.TextEdited(ac::kOffsetX, "149.9", {5, 5});
    m.StepUp(ac::kOffsetXSpin);
    // 149.9 plus one tenth reaches the 150.0 bound, a second step stays there, and the echo
    // follows the text.
    EXPECT_EQ(m.Control(ac::kOffsetX).text, "150.0");
    m.StepUp(ac::kOffsetXSpin);
    EXPECT_EQ(m.Control(ac::kOffsetX).text, "150.0");
    EXPECT_EQ(m.Control(ac::kOffsetXEcho).text, "150.0 mm");
    m.TextEdited(ac::kAfterFeed, "-9.9", {4, 4});
    m.StepDown(ac::kAfterFeedSpin);
    m.StepDown(ac::kAfterFeedSpin);
    // Two steps down from -9.9 stop at -10.0, the after feed's lower bound.
    EXPECT_EQ(m.Control(ac::kAfterFeed).text, "-10.0");
    ASSERT_FALSE(m.Accept()) << "a value the arrows reach is accepted";
}

TEST_F(AdvanceModelTest, TypingFollowsTheFilter) {
    PaperDef p = Paper(74, "");
    AdvanceModel m(p, false, '.', 300, strings);
    m.TextEdited(ac::kOffsetY, "-1", {2, 2});
    const FilterOutcome refused = m.TextEdited(ac::kOffsetY, "-1-", {3, 3});
    EXPECT_FALSE(refused.accepted);
    // A refused edit keeps the last accepted text, and the echo still shows that text with its
    // unit.
    EXPECT_EQ(m.Control(ac::kOffsetY).text, "-1");
    EXPECT_EQ(m.Control(ac::kOffsetYEcho).text, "-1 mm");
}

} // namespace
} // namespace qlx
