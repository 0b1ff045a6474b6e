/*
 * Saves a black-mark paper through AddAsNew with the model's own writer, then loads the written
 * file with PaperList::Load and reopens the result in a new model. The publish function writes
 * into a fresh temporary folder and reports success only if the write did. NoMessages fails the
 * test if loading shows any message.
 */
#include "app/ResourceIds.h"
#include "editor/ControlsToPaper.h"
#include "editor/NameText.h"
#include "editor/PaperEditorModel.h"
#include "support/FakeStrings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>

namespace qlx {
namespace {

namespace pc = paper_controls;

class NoMessages final : public MessageSink {
public:
    bool Show(MessageIcon, const std::string& text) override {
        ADD_FAILURE() << "unexpected message " << text;
        return false;
    }
};

// The editor's save through the real source writer and reader: what Add writes is what the
// next start reads, black mark included.
TEST(SaveRoundTrip, AddedBlackMarkPaperReadsBackAsBlackMark) {
    // A random suffix keeps repeated or parallel runs from sharing a folder.
    const auto folder = std::filesystem::temp_directory_path() /
                        ("qlx_editor_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(folder);
    const std::string userPath = (folder / "qlx530eed.txt").string();

    testing::FakeStrings strings = testing::EditorStrings();
    auto stored = std::make_unique<PaperList>();
    stored->header.FormatVersion = "1";
    PaperDef work;
    work.nPaperSize = 513;
    PaperEditorRequest setup;
    setup.settings.profile = ModelProfileFor("qlx530e");
    setup.driverFolder = folder.string();
    // The model starts from a default PaperDef with only the id set, and every field is typed in
    // below.
    PaperEditorModel m(work, setup, strings);
    m.TextEdited(pc::kName, "Marked", {6, 6});
    m.KindChanged(2);
    for (const auto& [id, text] :
         std::initializer_list<std::pair<int, const char*>>{{pc::kWidth, "50.0"},
                                                            {pc::kLength, "40.0"},
                                                            {pc::kTopMargin, "3.0"},
                                                            {pc::kBottomMargin, "3.0"},
                                                            {pc::kMarkWidth, "5.0"},
                                                            {pc::kMarkOffset, "-2.5"}}) {
        m.TextEdited(id, text, {0, 0});
    }
    int calls = 0;
    const PublishFunction publish = [&](const PublishEnvironment&, PublishVariant,
                                        const SourceWriter& write, const std::string&) {
        ++calls;
        return PublishOutcome{write(userPath), ""};
    };
    // No writer is passed, unlike the fixture tests, so the file holds what the model itself
    // writes.
    const SaveOutcome out = m.AddAsNew(*stored, PublishEnvironment{}, publish);
    ASSERT_EQ(out.result, 1) << out.message.value_or("");
    EXPECT_EQ(calls, 1);
    // In memory the saved record has nType 75, yet it reads back as 76 and reopens as kind 2, so
    // the file keeps the black-mark kind.
    EXPECT_EQ(work.nType, 75);

    auto reread = std::make_unique<PaperList>();
    NoMessages sink;
    // The preset file does not exist, leaving only the user file, from which exactly one paper
    // must come back.
    ASSERT_TRUE(reread->Load((folder / "none.txt").string(), userPath, false, strings, sink));
    ASSERT_EQ(reread->count, 1);
    const PaperDef& back = reread->slots[0];
    EXPECT_EQ(NameToUtf8(back.szPaperName_mm), "Marked");
    EXPECT_EQ(back.nType, 76);
    EXPECT_EQ(back.nMarkOffset, work.nMarkOffset);
    EXPECT_EQ(back.nMarkWidth, work.nMarkWidth);
    EXPECT_EQ(back.reserved_12_, work.reserved_12_);
    EXPECT_EQ(back.lblPitchDot, work.lblPitchDot);

    PaperDef reopened = back;
    const PaperEditorModel again(reopened, setup, strings);
    EXPECT_EQ(again.KindSelection(), 2);
    EXPECT_EQ(again.Texts().markOffset, "-2.5");
    EXPECT_EQ(again.Texts().length, "40.0");

    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace qlx
