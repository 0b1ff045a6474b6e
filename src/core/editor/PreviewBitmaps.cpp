/*
 * Picks the editor's preview pictures from the paper kind and the sign of the mark offset, and
 * decides when an edit of the offset must repaint them.
 */
#include "editor/PreviewBitmaps.h"

#include "app/ResourceIds.h"
#include "app/Units.h"

namespace qlx {

PreviewBitmaps ChoosePreviewBitmaps(int previewType, bool markOffsetNegative) {
    PreviewBitmaps bitmaps;
    namespace bm = resource::bitmap;
    // Kind 74 shows continuous tape, 75 die-cut labels, and every other kind the black-mark tape.
    bitmaps.anchor1009 = previewType == 74   ? bm::kContinuousTape
                         : previewType == 75 ? bm::kDieCutLabels
                                             : bm::kBlackMarkTape;
    if (previewType == 76) {
        // Only kind 76 gets the plain mark pictures; every other kind gets the faded ones.
        bitmaps.anchor1033 = markOffsetNegative ? bm::kMarkBeforeEdge : bm::kMarkAfterEdge;
    } else {
        bitmaps.anchor1033 =
            markOffsetNegative ? bm::kMarkBeforeEdgeFaded : bm::kMarkAfterEdgeFaded;
    }
    bitmaps.anchor1010 = bm::kLabelMeasures;
    return bitmaps;
}

bool IsMarkOffsetNegative(std::string_view markOffsetText, char decimalSeparator) {
    return ParseScaledDecimal(markOffsetText, 3, decimalSeparator) < 0;
}

bool NeedsRepaint(std::string_view markOffsetBefore, std::string_view markOffsetAfter,
                  char decimalSeparator) {
    // Only a change of sign counts, so editing 2.0 to 3.5 keeps the pictures.
    return IsMarkOffsetNegative(markOffsetBefore, decimalSeparator) !=
           IsMarkOffsetNegative(markOffsetAfter, decimalSeparator);
}

} // namespace qlx
