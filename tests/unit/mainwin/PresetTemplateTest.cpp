// Every preset of every model is a working template: New starts from the selected preset,
// the user types only a name, and Add as New passes every check in both units and with both
// kinds of decimal separator. In millimetres the new paper's printer values equal the
// preset's, so the presets agree with the editor's own conversion.
#include "app/ResourceIds.h"
#include "editor/PaperEditorModel.h"
#include "mainwin/MediamgrModel.h"
#include "support/FakeStrings.h"
#include "support/Papers.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace qlx {
namespace {

namespace pc = paper_controls;

// The editor as a user drives it: types a name over the default one, presses Add as New.
class TypingEditor final : public PaperEditor {
public:
    // Keeps the string source by reference, so it must outlive the editor.
    TypingEditor(const StringSource& strings, std::string name)
        : strings_(strings), name_(std::move(name)) {}
    PaperEditorResult Run(PaperDef& work, const PaperList& list,
                          const PaperEditorRequest& request) override {
        // Builds the real editor model on the work copy, so the checks AddAsNew runs are the
        // editor's own.
        PaperEditorModel model(work, request, strings_);
        model.TextEdited(pc::kName, name_, {});
        // A publish step that always reports success with no problem, so only the editor's checks
        // can fail.
        const PublishFunction publish = [](const PublishEnvironment&, PublishVariant,
                                           const SourceWriter&, const std::string&) {
            return PublishOutcome{true, ""};
        };
        const SaveOutcome outcome = model.AddAsNew(list, request.publish, publish);
        // Empty when AddAsNew gave no message; the test treats any text as a failed check.
        message = outcome.message.value_or("");
        return outcome.result;
    }
    std::string message;

private:
    const StringSource& strings_;
    std::string name_;
};

// One unit and separator combination; inch 0 means millimetres.
struct Mode {
    int inch;
    char separator;
};

TEST(PresetTemplateTest, EveryPresetSavesUnchangedAsANewPaper) {
    // Needs QLX_DEMO_DIR naming a tree with each model's sources under driver/3. Without it the
    // test stops at the assertion.
    const char* demo = std::getenv("QLX_DEMO_DIR");
    ASSERT_NE(demo, nullptr);
    const std::string folder = std::string(demo) + "/driver/3";
    testing::FakeStrings strings;
    testing::RecordingSink sink;
    for (const char* model : {"qlx410a", "qlx520e", "qlx520ew", "qlx530e", "qlx530ew"}) {
        for (const Mode mode : {Mode{0, '.'}, Mode{0, ','}, Mode{1, '.'}, Mode{1, ','}}) {
            // A fresh window for each model and mode, so papers added in one run don't carry into
            // the next.
            MediamgrModel window(strings, sink);
            MainWindowSetup setup;
            setup.modelCode = model;
            setup.profile = ModelProfileFor(model);
            setup.bInch = mode.inch;
            setup.decimalSeparator = mode.separator;
            setup.driverFolder = folder;
            window.Configure(setup);
            auto presets = std::make_unique<PaperList>();
            // Reads the preset and user sources in the mode's unit. The window gets a copy, and
            // presets stays unchanged as the reference for the comparisons.
            ASSERT_TRUE(presets->Load(folder + "/" + model + "ad.txt",
                                      folder + "/" + model + "ed.txt", mode.inch != 0, strings,
                                      sink));
            const int count = presets->count;
            // Every model is expected to have at least eight entries loaded.
            ASSERT_GE(count, 8) << model;
            window.Papers() = *presets;
            for (int i = 0; i < count; ++i) {
                const PaperDef& preset = presets->slots[static_cast<size_t>(i)];
                const std::string where = std::string(model) + (mode.inch ? " inch " : " mm ") +
                                          mode.separator + " preset " + std::to_string(i);
                // Selecting the preset first makes New start from it.
                window.ShowSelectedPaper(i);
                TypingEditor editor(strings, "Template " + std::to_string(i));
                const int select = window.RunEditor(editor, PaperEditorMode::New);
                EXPECT_EQ(editor.message, "") << where;
                // Added means appended: the returned index must be the new last slot, and the
                // count must have grown.
                if (select != window.Papers().count - 1 || window.Papers().count <= count) {
                    ADD_FAILURE() << where << ": not added";
                    continue;
                }
                const PaperDef& added = window.Papers().slots[static_cast<size_t>(select)];
                // The media ID text repeats the new size number, and szSizeMM holds the typed
                // name.
                EXPECT_EQ(added.wPafMediaID, std::to_string(added.nPaperSize)) << where;
                EXPECT_EQ(added.szSizeMM, "Template " + std::to_string(i)) << where;
                // Only millimetre mode compares printer values exactly; the inch runs stop after
                // the name checks.
                if (mode.inch) {
                    continue;
                }
                const PaperDef& saved = window.Papers().slots[static_cast<size_t>(select)];
                // Black mark is kind 76 in memory when read, 75 with kind code 2 when saved.
                const auto stored = [](int16_t type) { return type == 76 ? 75 : type; };
                EXPECT_EQ(stored(saved.nType), stored(preset.nType)) << where;
                EXPECT_EQ(saved.nPaperWidth, preset.nPaperWidth) << where;
                EXPECT_EQ(saved.nPaperWidthRes, preset.nPaperWidthRes) << where;
                EXPECT_EQ(saved.nImageAreaWidthRes, preset.nImageAreaWidthRes) << where;
                EXPECT_EQ(saved.nPhysicalOffsetX, preset.nPhysicalOffsetX) << where;
                EXPECT_EQ(saved.nPhysicalOffsetY, preset.nPhysicalOffsetY) << where;
                EXPECT_EQ(saved.nPaperLength, preset.nPaperLength) << where;
                EXPECT_EQ(saved.nPaperLengthRes, preset.nPaperLengthRes) << where;
                EXPECT_EQ(saved.nImageAreaLengthRes, preset.nImageAreaLengthRes) << where;
                EXPECT_EQ(saved.lblPitchDot, preset.lblPitchDot) << where;
                EXPECT_EQ(saved.nMarkWidth, preset.nMarkWidth) << where;
                EXPECT_EQ(saved.nMarkOffset, preset.nMarkOffset) << where;
                EXPECT_EQ(saved.reserved_12_, preset.reserved_12_) << where;
                EXPECT_EQ(saved.nSensorID, preset.nSensorID) << where;
                EXPECT_EQ(saved.MediaAtrInfo, preset.MediaAtrInfo) << where;
                EXPECT_EQ(saved.byEnergyRank, preset.byEnergyRank) << where;
            }
        }
    }
}

} // namespace
} // namespace qlx
