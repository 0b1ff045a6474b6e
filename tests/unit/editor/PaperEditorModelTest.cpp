/*
 * Drives PaperEditorModel the way the paper dialog would. Each test builds a PaperDef and opens a
 * model on it in New or Edit mode. It then feeds text edits, kind changes and spin-arrow steps,
 * and reads back control texts, enabled and visible flags, preview ids and the record itself.
 * Stored papers are made with ControlsToPaper from millimetre texts, so they match what the editor
 * saves. Saves go through AddAsNew or Overwrite with a FakePublisher whose publish function calls
 * the source writer once, so tests can count publications and see which papers would be written.
 * The model writes into the PaperDef it was given, so tests inspect that object after each call.
 */
#include "editor/PaperEditorModel.h"
#include "app/ResourceIds.h"
#include "editor/ControlsToPaper.h"
#include "editor/NameText.h"
#include "support/FakeStrings.h"

#include <gtest/gtest.h>

#include <memory>

namespace qlx {
namespace {

namespace pc = paper_controls;

// Millimetre settings with a '.' separator unless told otherwise. Stored papers here are all made
// with these defaults, so opening them with other settings exercises unit and separator
// conversion.
EditorSettings Settings300(bool inch = false, char separator = '.') {
    EditorSettings s;
    s.bInch = inch;
    s.decimalSeparator = separator;
    s.profile = ModelProfileFor("qlx530e");
    return s;
}

// Valid millimetre texts for a 50.0 × 30.0 paper. Only the kind and name vary, so fields a kind
// does not use (gap, mark width and offset) still carry values.
PaperTexts Texts(int kindSelection, const char* name = "Label") {
    PaperTexts t;
    t.name = name;
    t.kindSelection = kindSelection;
    t.width = "50.0";
    t.length = "30.0";
    t.gap = "3.0";
    t.rightMargin = t.leftMargin = "1.5";
    t.topMargin = t.bottomMargin = "3.0";
    t.markWidth = "5.0";
    t.markOffset = "-2.5";
    return t;
}

// A stored record as the editor itself would have saved it.
PaperDef Saved(int kindSelection, const char* name, int16_t size) {
    // reserved_12_ is set before conversion so the stored record carries it; the overwrite test
    // compares it field by field.
    PaperDef p;
    p.nPaperSize = size;
    p.reserved_12_ = "0,0,0,0,0,0,0,0,0,1,-1,0";
    ControlsToPaper(Texts(kindSelection, name), Settings300(), p);
    return p;
}

// Mode 1 opens in Edit and any other value in New. Only mode 0 starts with OK enabled, and
// driverFolder is the destination the AddAsNew test expects the publisher to receive.
PaperEditorRequest EditorSetup(int mode, bool inch = false, char separator = '.') {
    PaperEditorRequest s;
    s.mode = mode == 1 ? PaperEditorMode::Edit : PaperEditorMode::New;
    s.settings = Settings300(inch, separator);
    s.bOkAtStart = mode == 0;
    s.driverFolder = "/drivers/3";
    return s;
}

// Records every publication and the papers its source writer was asked to write.
struct FakePublisher {
    // Stays 0 when validation refuses a save, which several tests assert.
    int calls = 0;
    bool succeed = true;
    std::string problem; // why a failed publication failed
    PublishVariant variant = PublishVariant::Export;
    std::string destination;
    // -1 until a write happens.
    int writtenCount = -1;
    std::vector<PaperDef> written;

    // The returned function captures this, so it must not outlive the publisher. On every call it
    // runs the source writer with a fixed path, reports succeed, and passes problem on in the
    // outcome.
    PublishFunction Publish() {
        return [this](const PublishEnvironment&, PublishVariant v, const SourceWriter& write,
                      const std::string& folder) {
            ++calls;
            variant = v;
            destination = folder;
            write("/tmp/qlx/qlx530eed.txt");
            PublishOutcome outcome{succeed, ""};
            outcome.problem = problem;
            return outcome;
        };
    }
    UserSourceWriter Writer() {
        // Keeps only the first n slots, the count the model asks to write. For example, after
        // adding to three stored papers n is 4 and written[3] is the new paper.
        return [this](const PaperList& papers, const std::string&, int n) {
            writtenCount = n;
            written.assign(papers.slots.begin(), papers.slots.begin() + n);
            return true;
        };
    }
};

class PaperEditorModelTest : public ::testing::Test {
protected:
    // Three stored papers: a preset with id 1 and user papers 513 (kind 1) and 514 (kind 2). The
    // id tests rely on 513 and 514 being taken.
    void SetUp() override {
        stored = std::make_unique<PaperList>();
        stored->slots[0] = Saved(1, "Preset 62", 1);
        stored->slots[0].bPreset = 1;
        stored->slots[1] = Saved(1, "Mine", 513);
        stored->slots[2] = Saved(2, "Marked", 514);
        stored->count = 3;
    }
    // Both helpers pass the fixture's fake publish function and writer, so every save is counted
    // in publisher.
    SaveOutcome Add(PaperEditorModel& m) {
        return m.AddAsNew(*stored, environment, publisher.Publish(), publisher.Writer());
    }
    SaveOutcome Overwrite(PaperEditorModel& m) {
        return m.Overwrite(*stored, environment, publisher.Publish(), publisher.Writer());
    }

    testing::FakeStrings strings = testing::EditorStrings();
    std::unique_ptr<PaperList> stored;
    PublishEnvironment environment;
    FakePublisher publisher;
};

TEST_F(PaperEditorModelTest, OpeningShowsTheRecordInMillimetres) {
    PaperDef work = Saved(1, "Mine", 513);
    // Set here to show that opening the model clears bProtected in the record.
    work.bProtected = 1;
    const PaperEditorModel m(work, EditorSetup(0), strings);
    // In New, Overwrite is hidden and OK starts enabled because EditorSetup(0) sets bOkAtStart.
    EXPECT_EQ(m.Title(), "S201");
    EXPECT_FALSE(m.Control(pc::kOverwrite).visible);
    EXPECT_EQ(work.bProtected, 0);
    EXPECT_EQ(m.Control(pc::kName).text, "Mine");
    EXPECT_EQ(m.Control(pc::kWidthUnit).text, "mm");
    EXPECT_EQ(m.Control(pc::kMarginUnit3).text, "mm");
    // Ranges and values are the record's dots shown as millimetres with one decimal.
    EXPECT_EQ(m.Control(pc::kWidthRange).text, "[ 11.9 - 63.0 ]");
    EXPECT_EQ(m.Control(pc::kLengthRange).text, "[ 6.0 - 1000.0 ]");
    const PaperTexts t = m.Texts();
    EXPECT_EQ(t.width, "50.0");
    EXPECT_EQ(t.length, "30.0");
    EXPECT_EQ(t.gap, "3.0");
    EXPECT_EQ(t.rightMargin, "1.5");
    EXPECT_EQ(t.leftMargin, "1.5");
    EXPECT_EQ(t.topMargin, "3.0");
    EXPECT_EQ(t.bottomMargin, "3.0");
    EXPECT_EQ(m.Control(pc::kWidthEcho).text, "50.0 mm");
    EXPECT_EQ(m.Control(pc::kGapEcho).text, "3.0 mm");
    EXPECT_EQ(m.KindNames(), (std::vector<std::string>{"S2000", "S2001", "S2002"}));
    EXPECT_EQ(m.KindSelection(), 1);
    EXPECT_EQ(m.previewType(), 75);
    EXPECT_TRUE(m.OkEnabled());
}

TEST_F(PaperEditorModelTest, OpeningInInchesWithACommaSeparator) {
    PaperDef work = Saved(1, "Mine", 513);
    // Edit in inches with a comma: each millimetre value is divided by 25.4 and shown with two
    // decimals. For example, width 50.0 / 25.4 = 1.968 → "1,97" and the width minimum 11.9 / 25.4
    // = 0.468 → "0,47".
    const PaperEditorModel m(work, EditorSetup(1, true, ','), strings);
    EXPECT_EQ(m.Title(), "S202");
    EXPECT_TRUE(m.Control(pc::kOverwrite).visible);
    EXPECT_EQ(m.Control(pc::kLengthUnit).text, "\"");
    EXPECT_EQ(m.Control(pc::kWidthRange).text, "[ 0,47 - 2,48 ]");
    EXPECT_EQ(m.Control(pc::kLengthRange).text, "[ 0,24 - 39,37 ]");
    EXPECT_EQ(m.Texts().width, "1,97");
    EXPECT_EQ(m.Texts().length, "1,18");
    EXPECT_EQ(m.Texts().gap, "0,12");
    EXPECT_EQ(m.Control(pc::kWidthEcho).text, "1,97 \"");
}

TEST_F(PaperEditorModelTest, BlackMarkIsStoredAsDieCutAndReopensAsBlackMark) {
    PaperDef work = Saved(2, "Marked", 514);
    // ControlsToPaper stores this kind 2 paper with nType 75. Opening the model sets the record to
    // 76 and selects kind 2.
    EXPECT_EQ(work.nType, 75);
    const PaperEditorModel m(work, EditorSetup(1), strings);
    EXPECT_EQ(work.nType, 76);
    EXPECT_EQ(m.KindSelection(), 2);
    // Kind 2's shortest length is 12.7 mm, against 6.0 mm for kind 1.
    EXPECT_EQ(m.Control(pc::kLengthRange).text, "[ 12.7 - 1000.0 ]");
    EXPECT_EQ(m.Texts().markWidth, "5.0");
    EXPECT_EQ(m.Texts().markOffset, "-2.5");
    EXPECT_EQ(m.Bitmaps(), (PreviewBitmaps{144, 148, 130}));
}

TEST_F(PaperEditorModelTest, KindTableEnablesHidesAndCopiesTheTopMargin) {
    PaperDef work = Saved(2, "Marked", 514);
    PaperEditorModel m(work, EditorSetup(1), strings);
    // The bottom margin is edited first to show that switching to kind 0 replaces it with the top
    // margin's 3.0.
    m.TextEdited(pc::kBottomMargin, "4.0", {3, 3});
    EXPECT_TRUE(m.KindChanged(0));
    EXPECT_EQ(m.previewType(), 74);
    EXPECT_EQ(m.Texts().bottomMargin, "3.0");
    EXPECT_EQ(m.Control(pc::kBottomEcho).text, "3.0 mm");
    for (int id : {pc::kLength, pc::kGap, pc::kMarkWidth, pc::kMarkOffset, pc::kBottomMargin,
                   pc::kLengthSpin, pc::kBottomSpin}) {
        EXPECT_FALSE(m.Control(id).enabled) << id;
    }
    for (int id : {pc::kLengthEcho, pc::kGapEcho, pc::kMarkWidthEcho, pc::kMarkOffsetEcho}) {
        EXPECT_FALSE(m.Control(id).visible) << id;
    }
    EXPECT_EQ(work.nType, 76) << "choosing a kind does not write the record";

    // Back to kind 1: the gap fields return, the mark fields stay off, and the length minimum
    // drops to 6.0.
    m.KindChanged(1);
    EXPECT_TRUE(m.Control(pc::kGap).enabled);
    EXPECT_FALSE(m.Control(pc::kMarkWidth).enabled);
    EXPECT_TRUE(m.Control(pc::kGapEcho).visible);
    EXPECT_FALSE(m.Control(pc::kMarkOffsetEcho).visible);
    EXPECT_EQ(m.Control(pc::kLengthRange).text, "[ 6.0 - 1000.0 ]");
    EXPECT_EQ(m.Bitmaps(), (PreviewBitmaps{131, 149, 130}));

    m.KindChanged(2);
    EXPECT_FALSE(m.Control(pc::kGap).enabled);
    EXPECT_TRUE(m.Control(pc::kMarkOffset).enabled);
    EXPECT_TRUE(m.Control(pc::kMarkOffsetEcho).visible);
    EXPECT_EQ(m.Control(pc::kLengthRange).text, "[ 12.7 - 1000.0 ]");
}

TEST_F(PaperEditorModelTest, TopMarginDrivesTheBottomForContinuousTapeOnly) {
    PaperDef work = Saved(0, "Tape", 515);
    PaperEditorModel m(work, EditorSetup(1), strings);
    // nType is zeroed so the next check shows that the top-margin edit itself writes the kind's
    // type into the record.
    work.nType = 0;
    m.TextEdited(pc::kTopMargin, "4.5", {3, 3});
    EXPECT_EQ(work.nType, 74) << "a top margin change writes the kind";
    EXPECT_EQ(m.Texts().bottomMargin, "4.5");
    EXPECT_EQ(m.Control(pc::kBottomEcho).text, "4.5 mm");
    // One top-arrow step of 0.1 returns false (no repaint) and carries the bottom to 4.6. The
    // bottom arrow changes nothing because its control is disabled in kind 0.
    EXPECT_FALSE(m.StepUp(pc::kTopSpin));
    EXPECT_EQ(m.Texts().bottomMargin, "4.6");
    EXPECT_FALSE(m.StepUp(pc::kBottomSpin)) << "the bottom arrow is disabled with its value";
    EXPECT_EQ(m.Texts().bottomMargin, "4.6");

    // In kind 1 the margins are independent, so the bottom keeps 4.6.
    m.KindChanged(1);
    m.TextEdited(pc::kTopMargin, "2.0", {3, 3});
    EXPECT_EQ(m.Texts().bottomMargin, "4.6");
}

TEST_F(PaperEditorModelTest, RefusedTypingKeepsTheTextAndEcho) {
    PaperDef work = Saved(1, "Mine", 513);
    PaperEditorModel m(work, EditorSetup(0), strings);
    // A second decimal is refused: the text stays "50.0" and the caret at 5 moves back to 4, the
    // end of the kept text.
    const auto out = m.TextEdited(pc::kWidth, "50.05", {5, 5});
    EXPECT_EQ(out.text, "50.0");
    EXPECT_EQ(out.selection, (TextSelection{4, 4}));
    EXPECT_EQ(m.Texts().width, "50.0");
    EXPECT_EQ(m.Control(pc::kWidthEcho).text, "50.0 mm");
    // A partial number such as "50." is accepted as typed and echoed unchanged.
    m.TextEdited(pc::kWidth, "50.", {3, 3});
    EXPECT_EQ(m.Control(pc::kWidthEcho).text, "50. mm");
}

TEST_F(PaperEditorModelTest, OkFollowsTheNameUnlessTheListIsFull) {
    PaperDef work = Saved(1, "Mine", 513);
    PaperEditorRequest edit = EditorSetup(1);
    const PaperEditorModel opened(work, edit, strings);
    EXPECT_TRUE(opened.OkEnabled()) << "filling the name enables OK in Edit";

    // With a full list OK stays off, even after the name changes.
    edit.bListFull = true;
    PaperEditorModel full(work, edit, strings);
    EXPECT_FALSE(full.OkEnabled());
    full.TextEdited(pc::kName, "Other", {5, 5});
    EXPECT_FALSE(full.OkEnabled());
}

TEST_F(PaperEditorModelTest, MarkOffsetRepaintsOnlyWhenItsSignChanges) {
    PaperDef work = Saved(2, "Marked", 514);
    PaperEditorModel m(work, EditorSetup(1), strings);
    // Starting from -2.5: -1 keeps the sign, 1 flips it and repaints with a new anchor bitmap, 2
    // keeps it, and -123456 is refused, so the text stays "2" without a repaint.
    EXPECT_FALSE(m.TextEdited(pc::kMarkOffset, "-1", {2, 2}).repaint);
    EXPECT_TRUE(m.TextEdited(pc::kMarkOffset, "1", {0, 0}).repaint);
    EXPECT_EQ(m.Bitmaps().anchor1033, 143);
    EXPECT_FALSE(m.TextEdited(pc::kMarkOffset, "2", {1, 1}).repaint);
    EXPECT_FALSE(m.TextEdited(pc::kMarkOffset, "-123456", {7, 7}).repaint);
    EXPECT_EQ(m.Texts().markOffset, "2");
    // From 0.1 each arrow step moves 0.1. 0.0 counts with the positives, so only the steps to -0.1
    // and back to 0.0 repaint.
    m.TextEdited(pc::kMarkOffset, "0.1", {3, 3});
    EXPECT_FALSE(m.StepDown(pc::kMarkOffsetSpin)); // 0.0
    EXPECT_TRUE(m.StepDown(pc::kMarkOffsetSpin));  // -0.1
    EXPECT_EQ(m.Texts().markOffset, "-0.1");
    EXPECT_EQ(m.Control(pc::kMarkOffsetEcho).text, "-0.1 mm");
    EXPECT_TRUE(m.StepUp(pc::kMarkOffsetSpin));
    EXPECT_EQ(m.Texts().markOffset, "0.0");
}

TEST_F(PaperEditorModelTest, LengthArrowStopsAtSixThenBlackMarkIsRefused) {
    PaperDef work = Saved(2, "Marked", 514);
    PaperEditorModel m(work, EditorSetup(1), strings);
    m.TextEdited(pc::kName, "Marked short", {12, 12});
    // 6.2 minus five steps of 0.1 would be 5.7, but the arrow stops at 6.0, the kind 1 minimum,
    // even though this paper is kind 2.
    m.TextEdited(pc::kLength, "6.2", {3, 3});
    for (int i = 0; i < 5; ++i) {
        m.StepDown(pc::kLengthSpin);
    }
    EXPECT_EQ(m.Texts().length, "6.0");
    EXPECT_EQ(m.Control(pc::kLengthEcho).text, "6.0 mm");
    // Validation then refuses the save against kind 2's 12.7 mm minimum, with result 0 and no
    // publication.
    const SaveOutcome out = Add(m);
    EXPECT_EQ(out.result, 0);
    EXPECT_EQ(out.message.value_or(""), "S1108:S1202\n( 12.7mm - 1000.0mm )");
    EXPECT_EQ(publisher.calls, 0);
}

TEST_F(PaperEditorModelTest, AddAsNewPublishesTheStoredPapersAndThisOneOnce) {
    PaperDef work = Saved(1, "Mine", 513);
    // In New the id set by the caller (515) is kept rather than replaced with a free id.
    work.nPaperSize = 515;
    PaperEditorModel m(work, EditorSetup(0), strings);
    m.TextEdited(pc::kName, "Fresh", {5, 5});
    const SaveOutcome out = Add(m);
    EXPECT_EQ(out.result, 1);
    EXPECT_FALSE(out.message);
    EXPECT_EQ(publisher.calls, 1);
    EXPECT_EQ(publisher.variant, PublishVariant::Add);
    EXPECT_EQ(publisher.destination, "/drivers/3");
    // Three stored papers plus the new one, with the new paper last.
    ASSERT_EQ(publisher.writtenCount, 4);
    EXPECT_EQ(publisher.written[1], stored->slots[1]);
    EXPECT_EQ(publisher.written[3], work);
    EXPECT_EQ(NameToUtf8(work.szPaperName_mm), "Fresh");
    EXPECT_EQ(work.nPaperSize, 515) << "New keeps the id the main dialog chose";
    EXPECT_EQ(stored->count, 3) << "the stored list is the main dialog's to change";
}

TEST_F(PaperEditorModelTest, AddAsNewFromEditTakesTheFirstFreeIdAndRestoresItOnRefusal) {
    PaperDef work = stored->slots[1];
    // The media id text starts equal to the id, so the test can see it follow nPaperSize.
    work.wPafMediaID = "513";
    PaperEditorRequest setup = EditorSetup(1);
    setup.selectedIndex = 1;
    PaperEditorModel m(work, setup, strings);

    // Unchanged, the name equals slot 1's, which counts as a duplicate once the paper is added
    // under another id. The refusal puts 513 back in both fields.
    SaveOutcome out = Add(m);
    EXPECT_EQ(out.message.value_or(""), "S1106") << "the same name is a duplicate";
    EXPECT_EQ(work.nPaperSize, 513);
    EXPECT_EQ(work.wPafMediaID, "513");
    EXPECT_EQ(publisher.calls, 0);

    m.TextEdited(pc::kName, "Mine copy", {9, 9});
    // With a new name, the first free user id is searched upward from 513 and written to both
    // nPaperSize and wPafMediaID.
    out = Add(m);
    EXPECT_EQ(out.result, 1);
    EXPECT_EQ(work.nPaperSize, 515) << "513 and 514 are taken";
    EXPECT_EQ(work.wPafMediaID, "515");
    EXPECT_EQ(publisher.calls, 1);
}

TEST_F(PaperEditorModelTest, FailedCopyStaysOpenAndEveryAttemptPublishesOnce) {
    PaperDef work = stored->slots[1];
    PaperEditorRequest setup = EditorSetup(1);
    setup.selectedIndex = 1;
    PaperEditorModel m(work, setup, strings);
    m.TextEdited(pc::kName, "Mine copy", {9, 9});
    publisher.succeed = false;
    // A failed publication gives result 0 and S1102 after exactly one publish call, and the record
    // returns to its own id.
    SaveOutcome out = Add(m);
    EXPECT_EQ(out.result, 0);
    EXPECT_EQ(out.message.value_or(""), "S1102");
    EXPECT_EQ(publisher.calls, 1);
    EXPECT_EQ(work.nPaperSize, 513) << "a failed copy leaves the edited paper's own id";

    // The driver update's reason follows the failure message.
    publisher.problem = "Another program changed qlx530eed.txt.";
    out = Add(m);
    EXPECT_EQ(out.message.value_or(""), "S1102\n\nAnother program changed qlx530eed.txt.");
    publisher.problem.clear();
    EXPECT_EQ(publisher.calls, 2);

    // Overwrite after the failed add still finds the paper itself under its id.
    publisher.succeed = true;
    // Overwrite returns 10 on success and publishes with the Replace variant.
    out = Overwrite(m);
    EXPECT_EQ(out.result, 10);
    EXPECT_EQ(publisher.calls, 3);
    EXPECT_EQ(publisher.variant, PublishVariant::Replace);
}

TEST_F(PaperEditorModelTest, OverwriteReplacesTheSelectedPaper) {
    PaperDef work = stored->slots[2];
    PaperEditorRequest setup = EditorSetup(1);
    setup.selectedIndex = 2;
    PaperEditorModel m(work, setup, strings);
    // Only the width changes: 40.0 mm is stored as 400. The fixture's slot keeps 500 because the
    // model writes only into work.
    m.TextEdited(pc::kWidth, "40.0", {4, 4});
    const SaveOutcome out = Overwrite(m);
    EXPECT_EQ(out.result, 10) << out.message.value_or("");
    EXPECT_EQ(publisher.calls, 1);
    ASSERT_EQ(publisher.writtenCount, 3);
    EXPECT_EQ(publisher.written[2], work);
    EXPECT_EQ(publisher.written[2].nPaperWidth, 400);
    // The written record keeps nType 75, while bBlackMark() still reports this kind 2 paper.
    EXPECT_EQ(publisher.written[2].nType, 75);
    EXPECT_TRUE(m.bBlackMark());
    EXPECT_EQ(work.nPaperSize, 514);
    EXPECT_EQ(stored->slots[2].nPaperWidth, 500);
}

TEST_F(PaperEditorModelTest, OverwriteIsRefusedForANameOfAnotherPaper) {
    PaperDef work = stored->slots[2];
    PaperEditorRequest setup = EditorSetup(1);
    setup.selectedIndex = 2;
    PaperEditorModel m(work, setup, strings);
    // Another stored paper's name is refused before any publication, also in Edit.
    m.TextEdited(pc::kName, "Preset 62", {9, 9});
    EXPECT_EQ(Overwrite(m).message.value_or(""), "S1106");
    EXPECT_EQ(publisher.calls, 0);
}

TEST_F(PaperEditorModelTest, OverwriteDoesNothingInNew) {
    PaperDef work = Saved(1, "Fresh", 515);
    PaperEditorModel m(work, EditorSetup(0), strings);
    // In New, Overwrite returns 0 and publishes nothing.
    EXPECT_EQ(Overwrite(m).result, 0);
    EXPECT_EQ(publisher.calls, 0);
}

TEST_F(PaperEditorModelTest, AdvancedSettingsSeeTheChosenKind) {
    PaperDef work = Saved(1, "Mine", 513);
    PaperEditorModel m(work, EditorSetup(1), strings);
    // PrepareAdvanced writes the chosen kind's type into the record and returns that same object,
    // so advanced settings edit work directly.
    m.KindChanged(2);
    EXPECT_EQ(m.PrepareAdvanced().nType, 76);
    EXPECT_EQ(&m.PrepareAdvanced(), &work);
}

// Overwrite without a change writes the record exactly as it was stored, also when the paper
// was saved in millimetres and is opened in inches (where each text is rounded to 0.01 inch)
// and with a comma separator; a changed text recomputes only what depends on it.
TEST_F(PaperEditorModelTest, OverwriteWithoutAChangeKeepsTheRecordByteForByte) {
    // Each case opens a millimetre-saved paper with other units or another separator and
    // overwrites it without edits.
    struct Case {
        int kindSelection;
        bool inch;
        char separator;
    };
    for (const Case c : {Case{1, true, '.'}, Case{1, true, ','}, Case{2, true, '.'},
                         Case{0, true, ','}, Case{1, false, ','}}) {
        PaperTexts texts = Texts(c.kindSelection, "Odd");
        // Odd values make rounding visible. In inches 60.3 mm shows as 2.37 (60.3 / 25.4 = 2.374),
        // and 2.37 × 25.4 = 60.2 mm, so reconverting unchanged texts would alter the record.
        texts.width = "60.3";
        texts.length = "29.0";
        texts.leftMargin = "3.5";
        texts.rightMargin = "3.3";
        PaperDef original;
        original.nPaperSize = 516;
        original.reserved_12_ = "0,0,0,0,0,0,0,0,0,1,-1,0";
        ControlsToPaper(texts, Settings300(), original);
        stored->slots[3] = original;
        stored->count = 4;
        PaperDef work = original;
        PaperEditorRequest setup = EditorSetup(1, c.inch, c.separator);
        setup.selectedIndex = 3;
        PaperEditorModel m(work, setup, strings);
        const SaveOutcome out = Overwrite(m);
        ASSERT_EQ(out.result, 10) << out.message.value_or("");
        const PaperDef& w = publisher.written[3];
        EXPECT_EQ(w.nPhysicalOffsetX, original.nPhysicalOffsetX);
        EXPECT_EQ(w.nImageAreaWidthRes, original.nImageAreaWidthRes);
        EXPECT_EQ(w.nPaperLengthRes, original.nPaperLengthRes);
        EXPECT_EQ(w.reserved_12_, original.reserved_12_);
        EXPECT_EQ(publisher.written[3], original) << c.kindSelection << c.inch;
    }

    // In inches a changed width is converted from its text; the margins stay in dots.
    PaperDef work = stored->slots[3];
    PaperEditorRequest setup = EditorSetup(1, true);
    setup.selectedIndex = 3;
    PaperEditorModel m(work, setup, strings);
    // 2.40 inches is 60.96 mm, stored as 610, and 2.40 × 300 = 720 dots. The offset and right
    // margin in dots are kept, so the image width takes the difference.
    m.TextEdited(pc::kWidth, "2.40", {4, 4});
    ASSERT_EQ(Overwrite(m).result, 10);
    EXPECT_EQ(work.nPaperWidth, 610);
    EXPECT_EQ(work.nPaperWidthRes, 720);
    EXPECT_EQ(work.nPhysicalOffsetX, stored->slots[3].nPhysicalOffsetX);
    const auto rightDots = [](const PaperDef& p) {
        return p.nPaperWidthRes - p.nPhysicalOffsetX - p.nImageAreaWidthRes;
    };
    EXPECT_EQ(rightDots(work), rightDots(stored->slots[3]));
    EXPECT_EQ(work.nPaperLengthRes, stored->slots[3].nPaperLengthRes);
}

// A paper whose kind changes takes the sensor, media and energy values of the model's first
// preset of its new kind; a paper that keeps its kind keeps its own.
TEST_F(PaperEditorModelTest, ANewKindTakesTheSensorAndMediaValuesOfItsPreset) {
    const auto preset = [](int kindSelection, const char* name, int16_t size, const char* sensor,
                           const char* media, uint8_t energy) {
        PaperDef p = Saved(kindSelection, name, size);
        p.bPreset = 1;
        p.nSensorID = sensor;
        p.MediaAtrInfo = media;
        p.byEnergyRank = energy;
        return p;
    };
    // One preset of kind 0, two of kind 1 with different values, and one of kind 2. The second
    // kind 1 preset shows that only the first of a kind is used.
    stored->slots[0] = preset(0, "Tape", 1, "0", "0x00", 3);
    stored->slots[1] = preset(1, "Labels", 2, "1", "0x01", 4);
    stored->slots[2] = preset(1, "Labels 2", 3, "9", "0x09", 9);
    stored->slots[3] = preset(2, "Marks", 4, "2", "0x02", 5);
    stored->count = 4;

    struct Case {
        int kindSelection;
        bool energyChanged;
        const char* sensor;
        const char* media;
        int energy;
    };
    for (const Case c : {Case{1, false, "1", "0x01", 4}, Case{2, false, "2", "0x02", 5},
                         Case{0, false, "0", "0x00", 3}, Case{1, true, "1", "0x01", 7}}) {
        // New from the selected continuous preset.
        PaperDef work = stored->slots[0];
        // The work paper is the kind 0 preset under a new user id.
        work.nPaperSize = 515;
        PaperEditorModel m(work, EditorSetup(0), strings);
        m.TextEdited(pc::kName, "Fresh", {5, 5});
        m.KindChanged(c.kindSelection);
        m.TextEdited(pc::kLength, "30.0", {4, 4});
        m.TextEdited(pc::kGap, "3.0", {3, 3});
        m.TextEdited(pc::kMarkWidth, "5.0", {3, 3});
        m.TextEdited(pc::kMarkOffset, "0.0", {3, 3});
        // An energy rank set through PrepareAdvanced survives the kind change: the last case
        // expects 7 together with kind 1's sensor and media.
        if (c.energyChanged) {
            m.PrepareAdvanced().byEnergyRank = 7; // the advanced settings' OK
        }
        ASSERT_EQ(Add(m).result, 1) << c.kindSelection;
        EXPECT_EQ(work.nSensorID, c.sensor) << c.kindSelection;
        EXPECT_EQ(work.MediaAtrInfo, c.media) << c.kindSelection;
        EXPECT_EQ(work.byEnergyRank, c.energy) << c.kindSelection;
    }
}

} // namespace
} // namespace qlx
