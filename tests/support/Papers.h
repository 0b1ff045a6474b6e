#pragma once

#include "papers/PaperDef.h"
#include "papers/TextCodec.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>

namespace qlx::testing {

inline PaperName StoredName(const std::string& utf8) {
    PaperName name{};
    TextCodec::Store(TextCodec::Utf8ToUtf16(utf8).value(), name);
    return name;
}

inline std::string Utf8(const PaperName& name) {
    return TextCodec::ToUtf8(name).value_or("<not convertible>");
}

// A paper of the list: die-cut 56 x 30 mm (continuous: no length), energy rank 3, its inch name
// the millimetre name + " in" so that a test sees which of the two a view shows.
inline PaperDef MakePaper(const std::string& name, int size, int preset = 0,
                          int16_t type = kTypeDieCut) {
    PaperDef p;
    p.szPaperName_mm = StoredName(name);
    std::string inchName = name; // not name + " in": GCC 12 -O3 warns wrongly on that
    inchName.append(" in");
    p.szPaperName_inch = StoredName(inchName);
    p.nPaperSize = static_cast<int16_t>(size);
    p.nType = type;
    p.nPaperWidth = 560;
    p.nPaperLength = type == kTypeContinuous ? 0 : 300;
    p.byEnergyRank = 3;
    p.bPreset = preset;
    p.MediaAtrInfo.assign(1, '0'); // assign: GCC 12 -O3 warns wrongly on = "0" here
    p.reserved_12_ = "0,0,0,0,0,0,1,0,0,0,0,0";
    return p;
}

// The same paper as the editor stores it on a 300-dpi model: one name for both units, its
// media id, and the dots (56 mm = 661, 30 mm = 354, 3 mm margins = 35, 2 mm gap = 24).
inline PaperDef MakeEditorPaper(const std::string& name, int size, int16_t type = kTypeDieCut) {
    PaperDef p = MakePaper(name, size, 0, type);
    p.szPaperName_inch = p.szPaperName_mm;
    p.wPafMediaID = std::to_string(size);
    p.nPaperWidthRes = 661;
    p.nPhysicalOffsetX = 35;
    p.nImageAreaWidthRes = 661 - 70;
    p.nPhysicalOffsetY = 35;
    if (type != kTypeContinuous) {
        p.nPaperLengthRes = 354;
        p.nImageAreaLengthRes = 354 - 70;
        p.lblPitchDot = 354 + 24;
    }
    return p;
}

// A die-cut user paper 25.4 x 50.8 mm with every text field of the source filled, as the
// source writer and reader tests need it.
inline PaperDef MakeSourcePaper(const std::string& name, int16_t size) {
    PaperDef paper = MakePaper(name, size);
    paper.szPaperName_inch = paper.szPaperName_mm;
    TextCodec::Store(u"1.00\"", paper.szPaperWidthString_inch);
    TextCodec::Store(u"2.00\"", paper.szPaperLengthString_inch);
    paper.nPaperWidth = 254;
    paper.nPaperLength = 508;
    const char sizes[] = "257,258";
    std::copy(std::begin(sizes), std::end(sizes), paper.nCompatiblePaperSizes.begin());
    paper.byReserved001 = "0";
    paper.nSensorID = "1";
    paper.byRollWidMm = "25";
    paper.byHeadDivide = "0";
    paper.nDieStartPlus = paper.nDieStartRevPlus = paper.wDieStartFwdPlus = "0";
    paper.nAfterFeedPlus = "0";
    paper.wPafMediaID = std::to_string(size);
    paper.PresetBlkPos1_1 = paper.PresetBlkPos2_1 = paper.PresetBlkPos2_2 = "0";
    paper.PresetBlkPos3_1 = paper.PresetBlkPos3_2 = paper.PresetBlkPos3_3 = "0";
    paper.szSizeMM = "25x50";
    return paper;
}

} // namespace qlx::testing
