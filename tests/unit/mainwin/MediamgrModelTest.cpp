#include "mainwin/MediamgrModel.h"
#include "papers/MdtSource.h"
#include "support/FakeStrings.h"
#include "support/Papers.h"
#include "support/RecordingSink.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qlx {
namespace {

using testing::FakeStrings;
using testing::MakePaper;
using testing::RecordingSink;
using testing::ScratchFolder;
using testing::WriteText;

// Returns the paper's millimetre name as UTF-8. A name that does not convert shows as "?" in the
// failed comparison instead of ending the test on an empty optional.
std::string Name(const PaperDef& p) {
    return TextCodec::ToUtf8(p.szPaperName_mm).value_or("?");
}

// A publisher stand-in: writes the source the variant asks for into its folder and succeeds
// or fails as told.
struct FakePublisher {
    // Folder the written source goes into. SetUp fills it after the model already holds the
    // lambda, which works because the lambda reads the field only when it is called.
    std::string folder;
    // Outcome the next publication reports; set it to false to reach the paths where copying
    // fails.
    bool succeed = true;
    // These fields keep the call count and the last variant and destination seen, so tests can
    // check what the model asked the publisher for.
    int calls = 0;
    PublishVariant variant{};
    std::string destination;
    // Path the model's writer was given, so a test can load back exactly what was written.
    std::string writtenSource;

    // The lambda captures this, so the FakePublisher must outlive the model. The fixture declares
    // publisher before model, which constructs it first and destroys it after the model.
    MediamgrModel::Publisher Bind() {
        return [this](const PublishEnvironment&, PublishVariant v, const SourceWriter& writer,
                      const std::string& dest) {
            ++calls;
            variant = v;
            destination = dest;
            writtenSource = folder + "/written.txt";
            // The writer is called before the outcome is decided, so the source file exists even
            // when succeed is false.
            writer(writtenSource);
            PublishOutcome outcome;
            outcome.ok = succeed;
            return outcome;
        };
    }
};

// Editor that records the request it receives, optionally changes the work paper, and returns
// result as its answer without showing anything.
class StandInEditor : public PaperEditor {
public:
    // Returned as a PaperEditorResult. The New case with result 2 below expects the list to stay
    // unchanged for this value.
    int result = 2;
    // Applied to the work copy before returning, so a test can tell whether the model stored that
    // copy in the list.
    std::function<void(PaperDef& work)> change;
    PaperEditorMode seenMode{};
    // Stays -1 until Run stores 0 or 1, so -1 means the model never ran the editor.
    int seenOkAtStart = -1;
    int seenInch = -1;
    char seenSeparator = 0;
    int seenSelected = -1;
    PaperEditorResult Run(PaperDef& work, const PaperList&,
                          const PaperEditorRequest& request) override {
        seenMode = request.mode;
        seenOkAtStart = request.bOkAtStart ? 1 : 0;
        seenInch = request.settings.bInch ? 1 : 0;
        seenSeparator = request.settings.decimalSeparator;
        seenSelected = request.selectedIndex;
        if (change) {
            change(work);
        }
        return static_cast<PaperEditorResult>(result);
    }
};

// Members are initialised in declaration order: strings, sink and publisher must exist before
// model, whose initialiser takes them and calls publisher.Bind().
class MediamgrModelTest : public ::testing::Test {
protected:
    FakeStrings strings = testing::MainWindowStrings();
    RecordingSink sink;
    ScratchFolder temp;
    FakePublisher publisher;
    MediamgrModel model{strings, sink, publisher.Bind()};

    void SetUp() override {
        publisher.folder = temp.path();
        MainWindowSetup setup;
        setup.modelCode = "qlx530e";
        setup.printerName = "Label printer";
        // This folder is never created. The delete tests expect the same path back as the
        // publisher's destination.
        setup.driverFolder = temp / "driver3";
        model.Configure(setup);
    }

    // Two presets then `users` user papers numbered from 513.
    void Fill(int users) {
        PaperList& list = model.Papers();
        // The count is reset before the slots are written, so entries left past count by an
        // earlier test are ignored, and slots 0 and 1 always hold the presets.
        list.count = 0;
        list.slots[0] = MakePaper("Preset A", 256, 1);
        // The second preset is continuous, so its length shows as dashes in the view tests.
        list.slots[1] = MakePaper("Preset B", 257, 1, kTypeContinuous);
        list.count = 2;
        for (int i = 0; i < users; ++i) {
            // User papers take sizes 513, 514 and so on. With Fill(2) the list is Preset A, Preset
            // B, User 0 (513) and User 1 (514), and User 1 sits at index 3.
            list.slots[static_cast<std::size_t>(list.count)] =
                MakePaper("User " + std::to_string(i), 513 + i);
            ++list.count;
        }
        // Kept in step with count because the view's New state follows bFull. Fill(97) gives 99
        // papers, so the list is not yet full.
        list.bFull = list.count >= PaperList::kCapacity ? 1 : 0;
    }
};

// Marks User 0 as protected and appends a black-mark user paper. Only that unprotected user paper
// enables Edit and Delete, while New stays enabled because the list is not full.
TEST_F(MediamgrModelTest, SelectedPaperTextsAndEnableStates) {
    Fill(1);
    PaperList& list = model.Papers();
    list.slots[2].dwPaperAbility01 |= kAbilityProtected;
    list.slots[2].bProtected = 1;
    // The slot at count is written before count grows, so the mark paper becomes index 3.
    list.slots[list.count] = MakePaper("Mark", 514, 0, kTypeBlackMark);
    // This is shown as 123,4 mm, and in inches 123.4 / 25.4 = 4.858, rounded to 4,86.
    list.slots[list.count].nPaperLength = 1234;
    list.slots[list.count].byEnergyRank = 12;
    ++list.count;

    struct Case {
        int index;
        int inch;
        char separator;
        bool editable;
        const char* width;
        const char* length;
    };
    // MakePaper's width of 560 shows as 56.0 mm, or 56 / 25.4 = 2.205, shown to two places as 2.20
    // in inches. A continuous paper has no length, so only the unit follows the dashes.
    const Case cases[] = {
        {0, 0, '.', false, "56.0 mm", "30.0 mm"}, // preset
        {1, 0, '.', false, "56.0 mm", "-- mm"},   // continuous preset
        {1, 1, '.', false, "2.20 \"", "-- \""},   // continuous, inches
        {2, 0, ',', false, "56,0 mm", "30,0 mm"}, // protected user paper
        {3, 0, ',', true, "56,0 mm", "123,4 mm"}, // black mark shows its length
        {3, 1, ',', true, "2,20 \"", "4,86 \""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        model.SetInch(c.inch);
        model.SetDecimalSeparator(c.separator);
        const auto view = model.ShowSelectedPaper(c.index);
        EXPECT_TRUE(view.valid);
        EXPECT_EQ(view.editEnabled, c.editable);
        EXPECT_EQ(view.deleteEnabled, c.editable);
        EXPECT_TRUE(view.newEnabled);
        EXPECT_EQ(view.width, c.width);
        EXPECT_EQ(view.length, c.length);
        // Besides the view, ShowSelectedPaper stores the index as nSelected and copies that slot
        // into work, which RunEditor and Delete then act on.
        EXPECT_EQ(list.nSelected, c.index);
        EXPECT_EQ(list.work, list.slots[static_cast<std::size_t>(c.index)]);
    }
    // Energy rank is shown as plain digits with no unit.
    EXPECT_EQ(model.ShowSelectedPaper(3).energy, "12");

    // An index of -1 selects nothing, so the view is invalid, with editing disabled and empty
    // texts.
    const auto none = model.ShowSelectedPaper(-1);
    EXPECT_FALSE(none.valid);
    EXPECT_FALSE(none.editEnabled);
    EXPECT_TRUE(none.width.empty());
}

TEST_F(MediamgrModelTest, DisplayNamesFollowTheUnit) {
    Fill(1);
    EXPECT_EQ(model.DisplayNames(), (std::vector<std::string>{"Preset A", "Preset B", "User 0"}));
    // In inches every display name gets " in" appended; the delete question below uses that same
    // form.
    model.SetInch(1);
    EXPECT_EQ(model.DisplayNames(),
              (std::vector<std::string>{"Preset A in", "Preset B in", "User 0 in"}));
}

TEST_F(MediamgrModelTest, NewPaperTakesTheLowestFreeSizeAndTheDefaultName) {
    Fill(0);
    PaperList& list = model.Papers();
    // Sizes 513, 514 and 516 leave 515 as the lowest free number, so the new paper gets 515 rather
    // than the next number after the highest.
    for (int size : {513, 514, 516}) {
        list.slots[static_cast<std::size_t>(list.count++)] = MakePaper("u", size);
    }
    // PrepareNewPaper starts from the selected paper, so a selection must come first; here it is
    // the user paper of size 516.
    model.ShowSelectedPaper(3);
    model.PrepareNewPaper();
    EXPECT_EQ(list.work.nPaperSize, 515);
    EXPECT_EQ(list.work.bPreset, 0);
    EXPECT_EQ(Name(list.work), "New label");
    EXPECT_EQ(TextCodec::ToUtf8(list.work.szPaperName_inch).value(), "New label");
    EXPECT_EQ(list.work.nPaperWidth, 560); // the rest comes from the paper selected last
    // The texts that repeat the number and the name are the new paper's own.
    EXPECT_EQ(list.work.wPafMediaID, "515");
    EXPECT_EQ(list.work.szSizeMM, "New label");
    EXPECT_EQ(list.work.szSizeIN, " ");
}

TEST_F(MediamgrModelTest, NewPaperKeepsItsSizeWhenAllNumbersAreTaken) {
    PaperList& list = model.Papers();
    list.count = 0;
    // All 100 numbers from 513 to 612 are taken, one user paper each.
    for (int size = 513; size <= 612; ++size) {
        list.slots[static_cast<std::size_t>(list.count++)] = MakePaper("u", size);
    }
    model.ShowSelectedPaper(0);
    // With no number free, LowestFreePaperSize reports none, and the new paper keeps the 513 it
    // copied from selected paper 0.
    EXPECT_FALSE(model.LowestFreePaperSize());
    model.PrepareNewPaper();
    EXPECT_EQ(list.work.nPaperSize, 513);
}

TEST_F(MediamgrModelTest, DefaultNameLongerThanTheFieldIsCut) {
    // 40 characters, the 31st and 32nd units a surrogate pair that must not be split.
    strings.texts[501] = std::string(30, 'x') + "\xF0\x9F\x98\x80" + std::string(9, 'y');
    Fill(0);
    model.ShowSelectedPaper(0);
    model.PrepareNewPaper();
    // Only the 30 'x' remain: the cut drops the whole pair and everything after it, rather than
    // keeping half of the pair.
    EXPECT_EQ(Name(model.Papers().work), std::string(30, 'x'));
}

// Each case starts from Fill(2), four papers with User 1 at index 3 selected. An added paper goes
// to index 4, a replacement stays at 3, and any other result leaves the list and bChanged as they
// were.
TEST_F(MediamgrModelTest, EditorResultsAddReplaceOrKeep) {
    StandInEditor editor;
    editor.change = [](PaperDef& r) { r.nPaperWidth = 999; };
    struct Case {
        PaperEditorMode mode;
        int result;
        int expectedCount;
        int expectedSelect;
        bool changed;
    };
    const Case cases[] = {
        {PaperEditorMode::New, kEditorResultAdd, 5, 4, true},
        {PaperEditorMode::New, 2, 4, 3, false},
        {PaperEditorMode::Edit, kEditorResultReplace, 4, 3, true},
        {PaperEditorMode::Edit, kEditorResultAdd, 5, 4, true},
        {PaperEditorMode::Edit, 0, 4, 3, false},
    };
    for (const Case& c : cases) {
        // Encodes the mode and the result in one trace number: the mode's value times 100 plus the
        // result.
        SCOPED_TRACE(static_cast<int>(c.mode) * 100 + c.result);
        Fill(2);
        PaperList& list = model.Papers();
        // Cleared so that bChanged shows only what this case's RunEditor did; Fill does not reset
        // it.
        list.bChanged = 0;
        model.ShowSelectedPaper(3);
        editor.result = c.result;
        const int select = model.RunEditor(editor, c.mode);
        EXPECT_EQ(editor.seenMode, c.mode);
        // Only New asks the editor to enable OK from the start.
        EXPECT_EQ(editor.seenOkAtStart, c.mode == PaperEditorMode::New ? 1 : 0);
        EXPECT_EQ(editor.seenSelected, 3);
        EXPECT_EQ(list.count, c.expectedCount);
        EXPECT_EQ(select, c.expectedSelect);
        EXPECT_EQ(list.bChanged, c.changed ? 1 : 0);
        if (c.changed) {
            EXPECT_EQ(list.slots[static_cast<std::size_t>(select)].nPaperWidth, 999);
        } else {
            // 560 is MakePaper's width, still in place because the editor's 999 was discarded.
            EXPECT_EQ(list.slots[3].nPaperWidth, 560);
        }
        // Whatever happened, showing the selection again restores `work` from the list.
        model.ShowSelectedPaper(select);
        EXPECT_EQ(list.work, list.slots[static_cast<std::size_t>(select)]);
    }
}

TEST_F(MediamgrModelTest, EditorSeesTheUnitAndSeparator) {
    Fill(1);
    model.SetInch(1);
    model.SetDecimalSeparator(',');
    model.ShowSelectedPaper(2);
    StandInEditor editor;
    model.RunEditor(editor, PaperEditorMode::Edit);
    EXPECT_EQ(editor.seenInch, 1);
    EXPECT_EQ(editor.seenSeparator, ',');
}

TEST_F(MediamgrModelTest, TheHundredthPaperFillsTheListAndDeleteClearsIt) {
    // Two presets plus 97 users make 99 papers; index 98 is the last one.
    Fill(97); // 99 papers
    model.ShowSelectedPaper(98);
    EXPECT_TRUE(model.ShowSelectedPaper(98).newEnabled);
    StandInEditor editor;
    editor.result = kEditorResultAdd;
    // The new paper lands at index 99 and makes 100, which fills the list, after which New is
    // disabled.
    EXPECT_EQ(model.RunEditor(editor, PaperEditorMode::New), 99);
    EXPECT_EQ(model.Papers().count, 100);
    EXPECT_EQ(model.Papers().bFull, 1);
    EXPECT_FALSE(model.ShowSelectedPaper(99).newEnabled);

    // A single yes answers the delete question. Deleting the selected paper publishes and frees a
    // slot, so bFull drops and New is enabled again.
    sink.answers = {true};
    const auto outcome = model.Delete();
    EXPECT_TRUE(outcome.published);
    EXPECT_EQ(model.Papers().bFull, 0);
    EXPECT_TRUE(model.ShowSelectedPaper(outcome.select).newEnabled);
}

// The question names the paper as the list shows it, inch suffix included. Answering no leaves all
// four papers and never calls the publisher.
TEST_F(MediamgrModelTest, DeleteAsksWithTheDisplayNameAndNoKeepsEverything) {
    Fill(2);
    model.SetInch(1);
    model.ShowSelectedPaper(3);
    sink.answers = {false};
    const auto outcome = model.Delete();
    EXPECT_FALSE(outcome.confirmed);
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].icon, MessageIcon::Question);
    EXPECT_EQ(sink.shown[0].text, "Delete \"User 1 in\"?");
    EXPECT_EQ(model.Papers().count, 4);
    EXPECT_EQ(publisher.calls, 0);
}

TEST_F(MediamgrModelTest, DeleteOfTheLastAndOfAnEarlierPaper) {
    struct Case {
        int index;
        int expectedSelect;
        std::vector<std::string> expectedNames;
    };
    // Fill(3) puts User 0, 1 and 2 at indexes 2 to 4. Deleting the last paper selects the one
    // before it, and deleting an earlier one selects the paper that moved into its index.
    const Case cases[] = {
        {4, 3, {"Preset A", "Preset B", "User 0", "User 1"}},
        {2, 2, {"Preset A", "Preset B", "User 1", "User 2"}},
        {3, 3, {"Preset A", "Preset B", "User 0", "User 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        Fill(3);
        model.ShowSelectedPaper(c.index);
        sink.answers = {true};
        const auto outcome = model.Delete();
        EXPECT_TRUE(outcome.confirmed);
        EXPECT_TRUE(outcome.published);
        EXPECT_EQ(outcome.select, c.expectedSelect);
        EXPECT_EQ(model.DisplayNames(), c.expectedNames);
        // A successful publication counts as saved, so bChanged is back to 0.
        EXPECT_EQ(model.Papers().bChanged, 0);
        EXPECT_EQ(publisher.variant, PublishVariant::Delete);
        EXPECT_EQ(publisher.destination, temp / "driver3");
        // The published source holds the user papers left, and no preset.
        const SourceFile written = LoadSourceFile(publisher.writtenSource, false);
        ASSERT_EQ(written.papers.size(), 2u);
        EXPECT_EQ(Name(written.papers[0]), c.expectedNames[2]);
        EXPECT_EQ(Name(written.papers[1]), c.expectedNames[3]);
    }
}

TEST_F(MediamgrModelTest, DeleteWhoseCopyFailsPutsThePaperBack) {
    Fill(3);
    model.ShowSelectedPaper(3);
    // Full copy of the list before Delete; count, slots and work are compared with it after the
    // failed publication.
    const PaperList before = model.Papers();
    publisher.succeed = false;
    sink.answers = {true};
    const auto outcome = model.Delete();
    EXPECT_TRUE(outcome.confirmed);
    EXPECT_FALSE(outcome.published);
    // Two messages: first the delete question, then the copy error.
    ASSERT_EQ(sink.shown.size(), 2u);
    EXPECT_EQ(sink.shown[1].icon, MessageIcon::Error);
    EXPECT_EQ(sink.shown[1].text, "Copy failed.");
    EXPECT_EQ(outcome.select, 3);
    EXPECT_EQ(model.Papers().count, before.count);
    EXPECT_EQ(model.Papers().slots, before.slots);
    EXPECT_EQ(model.Papers().work, before.work);
}

TEST_F(MediamgrModelTest, PresetsAreNeverDeleted) {
    Fill(1);
    model.ShowSelectedPaper(0);
    sink.answers = {true};
    // Delete of a preset returns unconfirmed without asking, even with a yes queued.
    EXPECT_FALSE(model.Delete().confirmed);
    EXPECT_TRUE(sink.shown.empty());
    EXPECT_EQ(model.Papers().count, 3);
}

// A delete publishes at once, so OK has nothing left to report. Only after a paper is added does
// OK show the information message.
TEST_F(MediamgrModelTest, OkReportsOnlyAddedOrReplacedPapers) {
    Fill(2);
    model.ShowSelectedPaper(3);
    sink.answers = {true};
    model.Delete();
    sink.shown.clear();
    model.ConfirmOk();
    EXPECT_TRUE(sink.shown.empty());

    StandInEditor editor;
    editor.result = kEditorResultAdd;
    model.RunEditor(editor, PaperEditorMode::New);
    model.ConfirmOk();
    ASSERT_EQ(sink.shown.size(), 1u);
    EXPECT_EQ(sink.shown[0].icon, MessageIcon::Information);
    EXPECT_EQ(sink.shown[0].text, "Installed.");
}

// Built without a publisher. Send depends only on a printer name being set. DriverFolderFor
// appends "/3" to a spool folder and leaves an empty one empty.
TEST(MediamgrModelSetupTest, SendNeedsAPrinterAndTheDriverFolderIsDirectoryThree) {
    FakeStrings strings = testing::MainWindowStrings();
    RecordingSink sink;
    MediamgrModel model(strings, sink);
    MainWindowSetup setup;
    model.Configure(setup);
    EXPECT_FALSE(model.SendEnabled());
    setup.printerName = "Label printer";
    model.Configure(setup);
    EXPECT_TRUE(model.SendEnabled());
    EXPECT_EQ(MediamgrModel::DriverFolderFor("/spool/drivers"), "/spool/drivers/3");
    EXPECT_EQ(MediamgrModel::DriverFolderFor(""), "");
}

// Start checks on a small driver tree: the two tools next to the program, both sources.
class MediamgrInitialiseTest : public ::testing::Test {
protected:
    FakeStrings strings = testing::MainWindowStrings();
    RecordingSink sink;
    ScratchFolder temp;
    MainWindowSetup setup;

    // Builds a complete start-up tree that each test then breaks in one place. The loops call
    // SetUp again to restore the files that a previous case removed.
    void SetUp() override {
        std::filesystem::create_directories(temp / "bin");
        std::filesystem::create_directories(temp / "driver/3");
        setup.modelCode = "qlx530e";
        setup.programFolder = temp / "bin";
        setup.driverFolder = temp / "driver/3";
        WriteText(temp / "bin/qlx5sRpc", "#!/bin/sh\n");
        WriteText(temp / "bin/QLX5SRCV", "#!/bin/sh\n"); // found without regard to case
        MdtHeader header;
        header.FormatVersion = "1.00";
        header.ModelVersion = "1.00";
        // Header values that Initialise must carry into the list header; the load test checks the
        // series code, the model code and the model section.
        header.OutputFileName = "qlx530ed.mdt";
        header.bySeriesCode = "0x12";
        header.byModelCode = "0x34";
        header.modelSection = {{"bySeriesCode", "0x12"}, {"byModelCode", "0x34"}};
        // Sources are named from the model code plus "ad.txt" for presets and "ed.txt" for user
        // papers, both in the driver folder.
        ASSERT_TRUE(WriteSourceFile(temp / "driver/3/qlx530ead.txt", header,
                                    {MakePaper("Preset A", 256), MakePaper("Preset B", 257)}));
        ASSERT_TRUE(
            WriteSourceFile(temp / "driver/3/qlx530eed.txt", header, {MakePaper("Mine", 513)}));
    }
};

TEST_F(MediamgrInitialiseTest, LoadsPresetsThenUserPapers) {
    MediamgrModel model(strings, sink);
    ASSERT_TRUE(model.Initialise(setup));
    EXPECT_TRUE(sink.shown.empty());
    const PaperList& list = model.Papers();
    EXPECT_EQ(model.DisplayNames(), (std::vector<std::string>{"Preset A", "Preset B", "Mine"}));
    // Presets come first with bPreset 1, and the user paper follows with 0. Loading alone leaves
    // bChanged at 0.
    EXPECT_EQ(list.slots[0].bPreset, 1);
    EXPECT_EQ(list.slots[2].bPreset, 0);
    EXPECT_EQ(list.header.bySeriesCode, "0x12");
    EXPECT_EQ(list.header.byModelCode, "0x34");
    EXPECT_FALSE(list.header.modelSection.empty());
    EXPECT_EQ(list.bChanged, 0);
}

// Each cause of a failed start has its own message, naming the queue, the driver or the
// missing or unreadable file; the window then ends.
TEST_F(MediamgrInitialiseTest, EachCauseOfAFailedStartSaysWhatIsWrong) {
    // Each %s is filled in order with the queue, the suggested name, the printer and driver, or
    // the file path.
    strings.texts[1140] = "No queue %s.";
    strings.texts[1141] = "No queue %s; did you mean %s?";
    strings.texts[1142] = "%s uses %s.";
    strings.texts[1143] = "Missing %s.";
    strings.texts[1144] = "Unreadable %s.";
    const std::string bin = temp / "bin";
    const std::string driver = temp / "driver/3";
    struct Case {
        std::function<void()> breakage;
        std::string message;
    };
    const std::vector<Case> cases = {
        {[&] { setup.queueName = "Nowhere"; }, "No queue Nowhere."},
        {[&] {
             setup.queueName = "demo lt-5300e";
             setup.similarQueueName = "Demo LT-5300E";
         },
         "No queue demo lt-5300e; did you mean Demo LT-5300E?"},
        {[&] {
             // With a printer and driver set but no model code, the message names both the printer
             // and its driver.
             setup.queueName = setup.printerName = "Office laser";
             setup.driverName = "Generic Laser 9000";
             setup.modelCode.clear();
         },
         "Office laser uses Generic Laser 9000."},
        {[&] { std::filesystem::remove(temp / "bin/qlx5sRpc"); }, "Missing " + bin + "/qlx5sRpc."},
        {[&] { std::filesystem::remove(temp / "driver/3/qlx530eed.txt"); },
         "Missing " + driver + "/qlx530eed.txt."},
        {[&] {
             // A directory under the source's name exists but cannot be read as a file, so the
             // message says unreadable rather than missing.
             std::filesystem::remove(temp / "driver/3/qlx530ead.txt");
             std::filesystem::create_directory(temp / "driver/3/qlx530ead.txt");
         },
         "Unreadable " + driver + "/qlx530ead.txt."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        sink.shown.clear();
        // The remove_all undoes the directory left by the last case. SetUp then rewrites files and
        // fields, and the queue name is emptied so only the breakage under test fails.
        std::filesystem::remove_all(temp / "driver/3/qlx530ead.txt");
        setup = MainWindowSetup();
        SetUp();
        setup.queueName.clear();
        c.breakage();
        // A fresh model each pass, so nothing loaded by an earlier case remains.
        MediamgrModel model(strings, sink);
        EXPECT_FALSE(model.Initialise(setup));
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].icon, MessageIcon::Error);
        EXPECT_EQ(sink.shown[0].text, c.message);
    }
}

// The title names the queue and the model; the details show the kind, the gap or mark and
// the margins of the selected paper in the current unit.
TEST_F(MediamgrInitialiseTest, TitleAndDetailsSayWhereTheUserIs) {
    strings.texts[110] = "%s - %s (%s)";
    strings.texts[2000] = "Tape";
    strings.texts[2001] = "Labels";
    strings.texts[2002] = "Marks";
    strings.texts[2410] = "Gap:";
    strings.texts[2411] = "Mark:";
    strings.texts[2412] = "%s wide at %s";
    strings.texts[2413] = "%s|%s|%s|%s";
    // The expected title fills in the caption, the queue name and LT-5300E, which is not the full
    // driver name.
    setup.printerName = setup.queueName = "Demo LT-5300E";
    setup.driverName = "Quellix LT-5300E";
    setup.profile = ModelProfileFor("qlx530e");
    setup.decimalSeparator = ',';
    MediamgrModel model(strings, sink);
    ASSERT_TRUE(model.Initialise(setup));
    EXPECT_EQ(model.WindowTitle("Manager"), "Manager - Demo LT-5300E (LT-5300E)");

    PaperDef& label = model.Papers().slots[0];
    // The expected texts fit 300 dots per inch. Left margin: 37 dots is 3.13 mm. Right margin: 732
    // − 37 − 658 = 37 dots. Top margin: 12 dots is 1.02 mm. Bottom margin: 343 − 12 − 319 = 12
    // dots. Gap: pitch minus length, 378 − 343 = 35 dots, 2.96 mm, shown as 3,0.
    label.nPaperWidthRes = 732;
    label.nPhysicalOffsetX = 37;
    label.nImageAreaWidthRes = 658;
    label.nPaperLengthRes = 343;
    label.nPhysicalOffsetY = 12;
    label.nImageAreaLengthRes = 319;
    label.lblPitchDot = 378;
    auto view = model.ShowSelectedPaper(0);
    EXPECT_EQ(view.kind, "Labels");
    EXPECT_EQ(view.gapOrMarkLabel, "Gap:");
    EXPECT_EQ(view.gapOrMark, "3,0 mm");
    EXPECT_EQ(view.margins, "3,1 mm|3,1 mm|1,0 mm|1,0 mm");

    // A 2 in the seventh field makes the paper show as marks. The mark is 59 dots, 0.197 inch
    // shown as 0,20, and sits at −30 dots, −0.10 inch.
    label.reserved_12_ = "0,0,0,0,0,0,2,0,0,0,0,0";
    label.nMarkWidth = 59;
    label.nMarkOffset = -30;
    model.SetInch(1);
    view = model.ShowSelectedPaper(0);
    EXPECT_EQ(view.kind, "Marks");
    EXPECT_EQ(view.gapOrMarkLabel, "Mark:");
    EXPECT_EQ(view.gapOrMark, "0,20 \" wide at -0,10 \"");

    // Continuous with a zero seventh field gives no gap. The margins are 37 dots, 0.123 inch, and
    // 12 dots, 0.04 inch.
    label.nType = kTypeContinuous;
    label.reserved_12_ = "0,0,0,0,0,0,0,0,0,0,0,0";
    view = model.ShowSelectedPaper(0);
    EXPECT_EQ(view.kind, "Tape");
    EXPECT_EQ(view.gapOrMark, "-- \"");
    EXPECT_EQ(view.margins, "0,12 \"|0,12 \"|0,04 \"|0,04 \"");

    // A model that was never initialised has no queue or model name, so the title is the caption
    // alone.
    MediamgrModel unnamed(strings, sink);
    EXPECT_EQ(unnamed.WindowTitle("Manager"), "Manager");
}

TEST_F(MediamgrInitialiseTest, AMissingToolOrSourceEndsTheWindow) {
    // Each breakage ends start-up with the same general error: a missing tool, a missing source,
    // or an empty model code, driver folder or program folder.
    const std::vector<std::function<void()>> breakages = {
        [&] { std::filesystem::remove(temp / "bin/qlx5sRpc"); },
        [&] { std::filesystem::remove(temp / "bin/QLX5SRCV"); },
        [&] { std::filesystem::remove(temp / "driver/3/qlx530ead.txt"); },
        [&] { std::filesystem::remove(temp / "driver/3/qlx530eed.txt"); },
        [&] { setup.modelCode.clear(); },
        [&] { setup.driverFolder.clear(); },
        [&] { setup.programFolder.clear(); },
    };
    for (std::size_t i = 0; i < breakages.size(); ++i) {
        SCOPED_TRACE(i);
        sink.shown.clear();
        // SetUp restores any file a previous breakage removed before the next one is applied.
        SetUp();
        breakages[i]();
        MediamgrModel model(strings, sink);
        EXPECT_FALSE(model.Initialise(setup));
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].icon, MessageIcon::Error);
        EXPECT_EQ(sink.shown[0].text, "Files missing.");
    }
}

} // namespace
} // namespace qlx
