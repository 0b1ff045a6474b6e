/*
 * Tests PaperList, a fixed table of paper slots holding at most 100 papers, with a selection and a
 * working copy. Load reads a preset file and then a user file, and reports overflow through a
 * message sink. Append, Remove, Select and Replace keep count, bFull, bChanged and nSelected in
 * step. The writers emit either the user papers or only the selected paper as source text. Each
 * test builds its own list on the heap, using checked-in data or a scratch folder when files are
 * needed.
 */
#include "papers/PaperList.h"

#include "papers/MdtSource.h"
#include "support/FakeStrings.h"
#include "support/Papers.h"
#include "support/RecordingSink.h"
#include "support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace qlx {
namespace {

using testing::DataPath;
using testing::Utf8;

// The list is large (101 records); keep it off the stack.
std::unique_ptr<PaperList> NewList() {
    return std::make_unique<PaperList>();
}

// Builds a source text of `papers` presets named "Preset i", with size codes from 257 upward, in
// sections numbered from Paper00.
std::string PresetFileWith(int papers) {
    std::vector<PaperDef> list;
    for (int i = 0; i < papers; ++i) {
        list.push_back(
            testing::MakeSourcePaper("Preset " + std::to_string(i), static_cast<int16_t>(257 + i)));
    }
    std::vector<const PaperDef*> pointers;
    for (const auto& paper : list) {
        pointers.push_back(&paper);
    }
    return *FormatSourceText(MdtHeader{}, pointers);
}

TEST(PaperListTest, LoadsPresetsFirstThenUserPapers) {
    auto list = NewList();
    testing::FakeStrings strings = testing::NumberedStrings();
    testing::RecordingSink sink;
    // Presets fill the first slots with bPreset 1, and user papers follow with bPreset 0. Three
    // presets followed by the four user papers give 7.
    ASSERT_TRUE(list->Load(DataPath("papers/presets.txt"), DataPath("papers/user.txt"), false,
                           strings, sink));
    EXPECT_TRUE(sink.shown.empty());
    ASSERT_EQ(list->count, 7);
    EXPECT_EQ(list->bFull, 0);
    EXPECT_EQ(Utf8(list->slots[0].szPaperName_mm), "Preset Roll 62 mm");
    EXPECT_EQ(list->slots[2].bPreset, 1);
    EXPECT_EQ(Utf8(list->slots[3].szPaperName_mm), "Shipping 50x30 mm");
    EXPECT_EQ(list->slots[3].bPreset, 0);
    EXPECT_EQ(list->slots[4].nType, kTypeBlackMark);
    // The header comes from the user file, read once with its papers.
    EXPECT_EQ(list->header.bySeriesCode, "0x53");
    ASSERT_FALSE(list->header.modelSection.empty());
    EXPECT_EQ(list->header.modelSection.front().first, "zFirstExtra"); // not in the presets

    // Editable: neither preset nor protected.
    EXPECT_FALSE(list->IsEditable(0));
    EXPECT_FALSE(list->IsEditable(2)); // preset and protected
    EXPECT_TRUE(list->IsEditable(3));
    EXPECT_FALSE(list->IsEditable(5)); // protected user paper
    // Index 7 equals count, so it is past the last slot.
    EXPECT_FALSE(list->IsEditable(7)); // beyond the list
}

TEST(PaperListTest, LeftOutPaperDoesNotTakeASlot) {
    auto list = NewList();
    testing::FakeStrings strings = testing::NumberedStrings();
    testing::RecordingSink sink;
    // The failed section is skipped, so the user paper after it lands in slot 4. That slot comes
    // right after the three presets and the one earlier user paper.
    ASSERT_TRUE(list->Load(DataPath("papers/presets.txt"), DataPath("papers/bad_utf8.txt"), true,
                           strings, sink));
    ASSERT_EQ(list->count, 5);
    EXPECT_EQ(Utf8(list->slots[4].szPaperName_inch), "After in");
}

TEST(PaperListTest, HundredPresetsAndOneUserPaperReport1109) {
    testing::ScratchFolder dir;
    testing::WriteText(dir / "presets.txt", PresetFileWith(100));
    testing::FakeStrings strings = testing::NumberedStrings();
    {
        auto list = NewList();
        testing::RecordingSink sink;
        // 100 presets fill the list. Load returns false, shows one error built from string 1109,
        // and keeps no user paper.
        EXPECT_FALSE(
            list->Load(dir / "presets.txt", DataPath("papers/user.txt"), false, strings, sink));
        EXPECT_EQ(list->count, 100);
        EXPECT_EQ(list->bFull, 1);
        ASSERT_EQ(sink.shown.size(), 1u);
        EXPECT_EQ(sink.shown[0].icon, MessageIcon::Error);
        EXPECT_EQ(sink.shown[0].text, "string 1109");
        EXPECT_EQ(list->slots[99].bPreset, 1); // no user paper in the list
    }
    {
        // Without a user section the list is full, but nothing overflowed.
        auto list = NewList();
        testing::RecordingSink sink;
        EXPECT_TRUE(list->Load(dir / "presets.txt", dir / "absent.txt", false, strings, sink));
        EXPECT_EQ(list->count, 100);
        EXPECT_EQ(list->bFull, 1);
        EXPECT_TRUE(sink.shown.empty());
    }
    {
        testing::WriteText(dir / "presets101.txt", PresetFileWith(101));
        auto list = NewList();
        testing::RecordingSink sink;
        // 101 presets overflow before the user file is reached: only 100 are kept, and one message
        // is shown.
        EXPECT_FALSE(
            list->Load(dir / "presets101.txt", DataPath("papers/user.txt"), false, strings, sink));
        EXPECT_EQ(list->count, 100);
        EXPECT_EQ(sink.shown.size(), 1u);
    }
}

TEST(PaperListTest, RemoveLastMovesSelectionRemoveEarlierShifts) {
    auto list = NewList();
    for (int i = 0; i < 4; ++i) {
        list->Append(
            testing::MakeSourcePaper("P" + std::to_string(i), static_cast<int16_t>(513 + i)));
    }
    // Removing the selected last slot moves the selection to the new last slot (3 to 2). Removing
    // slot 0 while it is selected keeps the selection at 0 and shifts the later papers down.
    list->Select(3);
    list->Remove(3);
    EXPECT_EQ(list->count, 3);
    EXPECT_EQ(list->nSelected, 2);
    EXPECT_EQ(Utf8(list->slots[2].szPaperName_mm), "P2");

    list->Select(0);
    list->Remove(0);
    EXPECT_EQ(list->count, 2);
    EXPECT_EQ(list->nSelected, 0);
    EXPECT_EQ(Utf8(list->slots[0].szPaperName_mm), "P1");
    EXPECT_EQ(Utf8(list->slots[1].szPaperName_mm), "P2");

    list->Remove(5); // out of range: nothing happens
    EXPECT_EQ(list->count, 2);
}

TEST(PaperListTest, AppendingThe100thPaperFillsTheList) {
    auto list = NewList();
    for (int i = 0; i < 99; ++i) {
        list->Append(testing::MakeSourcePaper("P", static_cast<int16_t>(513 + i)));
    }
    // Each Append sets bChanged. The 100th Append sets bFull, a 101st is ignored, and any removal
    // clears bFull.
    EXPECT_EQ(list->bFull, 0);
    EXPECT_EQ(list->bChanged, 1);
    list->Append(testing::MakeSourcePaper("Last", 612));
    EXPECT_EQ(list->count, 100);
    EXPECT_EQ(list->bFull, 1);
    list->Append(testing::MakeSourcePaper("Too many", 613));
    EXPECT_EQ(list->count, 100);
    EXPECT_EQ(Utf8(list->slots[99].szPaperName_mm), "Last");
    list->Remove(10);
    EXPECT_EQ(list->bFull, 0);
}

TEST(PaperListTest, SelectAndReplaceCopyDeeply) {
    auto list = NewList();
    list->Append(testing::MakeSourcePaper("A", 513));
    // Cleared so that the check below shows that Replace set it, not Append.
    list->bChanged = 0;
    list->Select(0);
    // Select copied the slot into work, so editing work leaves the slot unchanged until Replace
    // copies it back.
    list->work.szSizeMM = "changed";
    EXPECT_EQ(list->slots[0].szSizeMM, "25x50");
    list->Replace(0, list->work);
    EXPECT_EQ(list->slots[0].szSizeMM, "changed");
    EXPECT_EQ(list->bChanged, 1);
}

TEST(PaperListTest, UserWriterSkipsPresetsAndNumbersWithoutGaps) {
    auto list = NewList();
    testing::FakeStrings strings = testing::NumberedStrings();
    testing::RecordingSink sink;
    ASSERT_TRUE(list->Load(DataPath("papers/presets.txt"), DataPath("papers/user.txt"), false,
                           strings, sink));
    ASSERT_TRUE(list->ReadHeader(DataPath("papers/user.txt")));
    // Removing slot 4, the black-mark paper, leaves three user papers.
    list->Remove(4);

    testing::ScratchFolder dir;
    // Only slots below the given count that are not presets are written, with sections renumbered
    // from Paper00 without gaps and with the list's header.
    ASSERT_TRUE(list->WriteUserSource(dir / "out.txt", list->count));
    const SourceFile file = LoadSourceFile(dir / "out.txt", false);
    ASSERT_EQ(file.papers.size(), 3u);
    EXPECT_EQ(file.sections.back().section, "Paper02");
    EXPECT_EQ(Utf8(file.papers[1].szPaperName_mm), "Protected 30x20 mm");
    EXPECT_EQ(file.header, list->header);
    // Only the first slots count.
    ASSERT_TRUE(list->WriteUserSource(dir / "two.txt", 5));
    EXPECT_EQ(LoadSourceFile(dir / "two.txt", false).papers.size(), 2u);

    list->Select(1); // a preset, written whatever its kind
    // Only the selected slot is written, as [Paper00].
    ASSERT_TRUE(list->WriteSingleSource(dir / "single.txt"));
    const SourceFile single = LoadSourceFile(dir / "single.txt", false);
    ASSERT_EQ(single.papers.size(), 1u);
    EXPECT_EQ(Utf8(single.papers[0].szPaperName_mm), "Preset 29x90 mm");
    EXPECT_EQ(testing::ReadText(dir / "single.txt").find("[Paper01]"), std::string::npos);
}

TEST(PaperListTest, WriterRefusalLeavesTheFormerFile) {
    auto list = NewList();
    list->Append(testing::MakeSourcePaper("A", 513));
    list->slots[0].szPaperName_mm[0] = 0xDC00;
    testing::ScratchFolder dir;
    testing::WriteText(dir / "user.txt", "former");
    // An unpaired surrogate in a name makes the writer refuse, and the existing file keeps its
    // content.
    EXPECT_FALSE(list->WriteUserSource(dir / "user.txt", 1));
    EXPECT_EQ(testing::ReadText(dir / "user.txt"), "former");
}

} // namespace
} // namespace qlx
