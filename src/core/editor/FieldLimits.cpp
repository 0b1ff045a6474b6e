/*
 * Gives each value box of the paper editor its limits in hundredths of a millimetre. It also turns
 * a limit into the text the range labels show and into the thousandths the save checks compare.
 * The inch thousandths are read back from the rounded inch label, so a label and its check can
 * never disagree.
 */
#include "editor/FieldLimits.h"

#include "app/Units.h"

namespace qlx {

// Width and the left and right margins take their maximum from the model profile; every other
// limit is fixed here.
FieldLimits LimitsOf(EditorField field, const ModelProfile& profile) {
    constexpr int32_t kLongest = 100000; // 1000 mm: lengths, gaps and the mark
    switch (field) {
    case EditorField::Width:
        return {1190, profile.nMaxWidthMm100};
    case EditorField::Length:
        return {600, kLongest};
    case EditorField::BlackMarkLength:
        return {1270, kLongest};
    case EditorField::Gap:
        return {200, kLongest};
    case EditorField::RightMargin:
        return {0, profile.nMaxRightMarginMm100};
    case EditorField::LeftMargin:
        return {0, profile.nMaxLeftMarginMm100};
    case EditorField::TopMargin:
    case EditorField::BottomMargin:
        return {0, kLongest};
    case EditorField::MarkWidth:
        return {200, kLongest};
    case EditorField::MarkOffset:
        return {-kLongest, kLongest};
    }
    return {0, 0};
}

std::string LimitText(int32_t mm100, bool inch) {
    const std::string mm = FormatFixed(mm100 / 100.0, 1);
    return inch ? MmTextToInchTextSigned(mm, 2) : mm;
}

int32_t LimitThousandths(int32_t mm100, bool inch) {
    if (!inch) {
        // Millimetres need no rounding: 1190 hundredths become 11900 thousandths of a millimetre.
        return mm100 * 10;
    }
    // The inch value is parsed from the two-decimal label rather than computed from mm100: 1190
    // gives "0.47", which is read as 470.
    return ParseScaledDecimal(LimitText(mm100, true), 3, '.');
}

} // namespace qlx
