/*
 * Unit tests for the split button's geometry. All calls are static functions of SplitButtonLayout.
 * They check which x positions open the drop-down menu, which command the button runs by default,
 * and which commands the menu then lists. They also check where the separator, arrow, focus frame
 * and caption are placed for a 100 by 24 rectangle, both unpressed and pressed.
 */
#include "mainwin/SplitButtonLayout.h"

#include <gtest/gtest.h>

namespace qlx {
namespace {

using L = SplitButtonLayout;

TEST(SplitButtonLayoutTest, OnlyTheRightmostSixteenPixelsDropTheMenu) {
    const int width = 120;
    EXPECT_FALSE(L::InDropZone(0, width));
    EXPECT_FALSE(L::InDropZone(60, width));
    EXPECT_FALSE(L::InDropZone(width - 16, width)); // the separator column is body
    // For width 120 the zone starts at x 105 and runs to 119. That is the fifteen columns after
    // the separator column at 104.
    EXPECT_TRUE(L::InDropZone(width - 15, width));
    EXPECT_TRUE(L::InDropZone(width - 10, width));
    EXPECT_TRUE(L::InDropZone(width - 1, width));
}

TEST(SplitButtonLayoutTest, DefaultCommandIsTheFirstItemUnlessOneIsGiven) {
    const std::vector<int> menu{1451, 1452, 1453};
    EXPECT_EQ(L::DefaultCommand(0, menu), 1451);
    EXPECT_EQ(L::DefaultCommand(1452, menu), 1452);
    // With no explicit command and an empty menu the result is 0.
    EXPECT_EQ(L::DefaultCommand(0, {}), 0);
    // The default command is removed from the dropped list, and the other commands keep their menu
    // order.
    EXPECT_EQ(L::DroppedCommands(menu, 1451), (std::vector<int>{1452, 1453}));
    EXPECT_EQ(L::DroppedCommands(menu, 1452), (std::vector<int>{1451, 1453}));
}

TEST(SplitButtonLayoutTest, SeparatorArrowFocusAndCaptionSitInTheirPlaces) {
    const L::Drawing d = L::Layout({0, 0, 100, 24}, false);
    // For a 100-wide rectangle the separator is a single vertical line at x 84. It is inset 4
    // pixels from the top and bottom of the 24-pixel height.
    EXPECT_EQ(d.separator.x1, 84);
    EXPECT_EQ(d.separator.x2, 84);
    EXPECT_EQ(d.separator.y1, 4);
    EXPECT_EQ(d.separator.y2, 20);
    // Rows of 5, 3 and 1 pixels (end exclusive), centred on one column, narrowing downwards.
    const int mid = 12;
    const int widths[] = {5, 3, 1};
    for (int row = 0; row < 3; ++row) {
        // Rows start one above the middle and move down by one, so y is 11, 12 and 13.
        EXPECT_EQ(d.arrow[row].y1, mid - 1 + row);
        EXPECT_EQ(d.arrow[row].y1, d.arrow[row].y2);
        EXPECT_EQ(d.arrow[row].x2 - d.arrow[row].x1, widths[row]);
        // x1 + x2 = 181 centres each row on x 90.5. The 5-wide top row is therefore 88..93, the
        // middle row 89..92 and the bottom row 90..91.
        EXPECT_EQ(d.arrow[row].x1 + d.arrow[row].x2, 2 * 100 - 19);
    }
    EXPECT_EQ(d.arrow[0].x1, 88);
    EXPECT_EQ(d.focus.left, 4);
    EXPECT_EQ(d.focus.bottom, 20);
    EXPECT_EQ(d.caption.right, 88);

    const L::Drawing pressed = L::Layout({0, 0, 100, 24}, true);
    // Pressing shifts the arrow one pixel right and one pixel down: x1 goes from 88 to 89 and the
    // top row's y from 11 to 12.
    EXPECT_EQ(pressed.arrow[0].x1, 89);
    EXPECT_EQ(pressed.arrow[0].y1, 12);
    EXPECT_EQ(pressed.focus.left, 4); // the focus frame does not move
}

} // namespace
} // namespace qlx
