/*
 * Picks a split push button's default command, lists what its dropped menu offers, and places its
 * separator, arrow, focus frame and caption; the functions are static and share no state.
 */
#include "mainwin/SplitButtonLayout.h"

namespace qlx {

int SplitButtonLayout::DefaultCommand(int requested, const std::vector<int>& menuCommands) {
    // A nonzero request wins even when the menu lacks it, and an empty menu yields 0; request 0
    // with menu {5, 7} gives 5.
    if (requested != 0 || menuCommands.empty()) {
        return requested;
    }
    return menuCommands.front();
}

std::vector<int> SplitButtonLayout::DroppedCommands(const std::vector<int>& menuCommands,
                                                    int defaultCommand) {
    std::vector<int> dropped;
    for (const int command : menuCommands) {
        if (command != defaultCommand) {
            dropped.push_back(command);
        }
    }
    return dropped;
}

SplitButtonLayout::Drawing SplitButtonLayout::Layout(Rect r, bool pressed) {
    Drawing d;
    const int shift = pressed ? 1 : 0;
    Rect t{r.left + shift, r.top + shift, r.right + shift, r.bottom + shift};
    // The separator's lower end is measured from the height, as the button is drawn in its
    // own coordinates (top 0).
    d.separator = {t.right - kDropZoneWidth, t.top + 4, t.right - kDropZoneWidth,
                   t.bottom - t.top - 4};
    // For r = {0, 0, 80, 24} unpressed, the separator sits at x 64 from y 4 to 20 and the arrow
    // rows at y 11, 12 and 13.
    const int mid = t.top + (t.bottom - t.top) / 2;
    d.arrow[0] = {t.right - 12, mid - 1, t.right - 7, mid - 1};
    d.arrow[1] = {t.right - 11, mid, t.right - 8, mid};
    d.arrow[2] = {t.right - 10, mid + 1, t.right - 9, mid + 1};
    // The focus frame is built from the unshifted r, so it does not move when the button is
    // pressed.
    d.focus = {r.left + 4, r.top + 4, r.right - 4, r.bottom - 4};
    d.caption = {t.left, t.top, t.right - 12, t.bottom};
    return d;
}

} // namespace qlx
