/*
 * Builds two PaperDef records the way the paper editor would fill them, for tests. The first is
 * die-cut paper 513 with every text and number field set. The second, black-mark paper 514, is
 * copied from it so that only the fields that differ are written again. Everything else, including
 * the image-area widths, offsets, energy rank and sensor, stays as it is in the first. Its
 * image-area length fields are left at zero, to be derived.
 */
#pragma once

#include "papers/PaperDef.h"
#include "papers/TextCodec.h"

#include <string>
#include <vector>

namespace qlx::testing {

// Two papers as the editor makes them; the second is black-mark tape with clip values that
// the printable-area answer reports.
inline std::vector<PaperDef> UserPapers() {
    PaperDef labels;
    // The accented final letter puts a non-ASCII character through TextCodec::Store.
    TextCodec::Store(u"Shelf 45 x 25 \u00E9", labels.szPaperName_mm);
    TextCodec::Store(u"Shelf 1.77 x 0.98", labels.szPaperName_inch);
    TextCodec::Store(u"1.77\"", labels.szPaperWidthString_inch);
    TextCodec::Store(u"0.98\"", labels.szPaperLengthString_inch);
    labels.nType = kTypeDieCut;
    labels.nPaperSize = 513;
    labels.nPaperWidth = 450;
    labels.nImageAreaWidth = 430;
    labels.nPaperWidthRes = 531;
    labels.nImageAreaWidthRes = 507;
    labels.nPaperLength = 250;
    labels.nImageAreaLength = 230;
    labels.nPaperLengthRes = 295;
    labels.nImageAreaLengthRes = 272;
    labels.nPhysicalOffsetX = 12;
    labels.nPhysicalOffsetY = 11;
    labels.byReserved001 = "0";
    labels.byEnergyRank = 4;
    labels.lblPitchDot = 331;
    labels.nSensorID = "1";
    labels.byRollWidMm = "45";
    labels.byHeadDivide = "0";
    // Each of these text fields is set to the single character '0'.
    for (std::string* text :
         {&labels.nDieStartPlus, &labels.nDieStartRevPlus, &labels.wDieStartFwdPlus,
          &labels.nAfterFeedPlus, &labels.PresetBlkPos1_1, &labels.PresetBlkPos2_1,
          &labels.PresetBlkPos2_2, &labels.PresetBlkPos3_1, &labels.PresetBlkPos3_2,
          &labels.PresetBlkPos3_3}) {
        text->assign(1, '0');
    }
    labels.wPafMediaID = "513";
    labels.szSizeMM = "Shelf 45 x 25";
    labels.MediaAtrInfo = "0x01";
    labels.reserved_12_ = "12,0,0,0,0,0,1,12,0,0,0,0";

    // The copy starts from labels, so fields not set below keep that paper's values.
    PaperDef mark = labels;
    TextCodec::Store(u"Tag 50 x 30 mark", mark.szPaperName_mm);
    TextCodec::Store(u"Tag 1.97 x 1.18 mark", mark.szPaperName_inch);
    mark.nType = kTypeBlackMark;
    mark.nPaperSize = 514;
    mark.wPafMediaID = "514";
    mark.nPaperWidth = 500;
    mark.nPaperWidthRes = 591;
    mark.nPaperLength = 300;
    mark.nImageAreaLength = 0; // taken from the printable dots
    mark.nPaperLengthRes = 354;
    mark.nImageAreaLengthRes = 0; // taken from the length and the top offset
    mark.lblPitchDot = 354;
    mark.nMarkWidth = 47;
    mark.nMarkOffset = -6;
    mark.nClipInfoLeft = 4;
    mark.nClipInfoTop = 6;
    mark.nClipInfoRight = 8;
    mark.nClipInfoBottom = 10;
    // The clip values above are what the printable-area answer reports for this paper.
    mark.dwPaperAbility02 = 0x08; // clip-aware
    mark.reserved_12_ = "12,0,250,255,47,0,2,12,0,0,0,0";
    return {labels, mark};
}

} // namespace qlx::testing
